#!/usr/bin/env bash
# Makes resources/Orvane.mp3: a calm, original 24-second melody on a plucked tone,
# synthesised with sox and encoded with lame. Needs: sox, lame.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Four phrases of eight notes, 0.75 s each (24 s), in A minor pentatonic.
melody=(A3 C4 E4 G4 E4 C4 D4 E4
        G4 A4 G4 E4 D4 C4 A3 C4
        E4 G4 A4 C5 A4 G4 E4 D4
        C4 D4 E4 G4 E4 D4 C4 A3)
parts=()
i=0
for note in "${melody[@]}"; do
    f=$(printf '%s/n%02d.wav' "$work" "$i")
    # A plucked string with a soft fifth below it, faded so notes do not click.
    sox -q -n -r 44100 -c 1 "$f" synth 0.75 pluck "$note" synth 0.75 sine mix "$note" \
        fade q 0.01 0.75 0.2 gain -6
    parts+=("$f")
    i=$((i + 1))
done
sox -q "${parts[@]}" "$work/tune.wav" reverb 30 fade t 0 24 1.5 norm -3
lame --quiet -m m -b 64 "$work/tune.wav" "$here/Orvane.mp3"
echo "wrote $here/Orvane.mp3"
