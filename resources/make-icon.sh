#!/usr/bin/env bash
# Makes resources/Orvane.ico: ten white dots on a black tile, bunched at the top
# and spreading clockwise round the right, as the animation shows them. Sizes 256, 128, 64, 48, 32 and 16, 32-bit RGBA.
# Needs: ImageMagick (convert), awk.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

big=1024
# Dot k is where the animation puts a dot k * 400 ms into its cycle: its angle
# follows a cosine of the time, starting straight up and turning clockwise.
dots=$(awk -v s="$big" 'BEGIN {
    c = s / 2; orbit = s * 0.36; r = s * 0.05
    for (k = 0; k < 10; k++) {
        a = (cos(k * 400 * 0.0004) + 1.5) * 3.14159265358979
        x = c + orbit * cos(a); y = c - orbit * sin(a)
        printf "circle %.2f,%.2f %.2f,%.2f ", x, y, x + r, y
    }
}')

convert -size "${big}x${big}" xc:none \
    -fill black -draw "roundrectangle 0,0 $((big - 1)),$((big - 1)) 180,180" \
    -fill white -draw "$dots" "$work/big.png"

sizes=(256 128 64 48 32 16)
frames=()
for s in "${sizes[@]}"; do
    convert "$work/big.png" -filter Lanczos -resize "${s}x${s}" -depth 8 \
        "PNG32:$work/$s.png"
    frames+=("$work/$s.png")
done
# The 256 entry is stored as PNG; without the colour type ImageMagick would
# store it as grey plus alpha, which is not 32 bits.
convert "${frames[@]}" -depth 8 -type TrueColorAlpha -define png:color-type=6 \
    "$here/Orvane.ico"
echo "wrote $here/Orvane.ico"
