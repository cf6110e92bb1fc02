#!/usr/bin/env bash
# Compiles the Windows resource scripts with the mingw-w64 tools, links them into
# a tiny PE and checks what a Windows user would get from it: the six 32-bit icon
# sizes, the version block and the manifest.
# Usage: check-resources.sh path/to/first.rc [more.rc...]
# Needs: x86_64-w64-mingw32-windres and -gcc, wrestool and icotool (icoutils), perl.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: check-resources.sh path/to/first.rc [more.rc...]" >&2; exit 2; }
cross=x86_64-w64-mingw32-
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

objects=()
for rc in "$@"; do
    objects+=("$work/res${#objects[@]}.o")
    "${cross}windres" "$rc" -O coff -o "${objects[-1]}"
done
echo 'int main(void) { return 0; }' > "$work/main.c"
"${cross}gcc" -o "$work/probe.exe" "$work/main.c" "${objects[@]}"

# Icon: one group holding exactly 256, 128, 64, 48, 32 and 16 pixels at 32 bits.
groups=$(wrestool -l --type=14 "$work/probe.exe" | wc -l)
[ "$groups" -eq 1 ] || fail "expected one icon group, found $groups"
wrestool -x --type=14 -o "$work/icon.ico" "$work/probe.exe"
icons=$(icotool -l "$work/icon.ico" \
    | sed -n 's/.*--width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=\([0-9]*\).*/\1x\2x\3/p' \
    | sort -n | tr '\n' ' ')
want="16x16x32 32x32x32 48x48x32 64x64x32 128x128x32 256x256x32 "
[ "$icons" = "$want" ] || fail "icon sizes: got '$icons', want '$want'"

# Version block: every version number zero and the names Windows shows.
wrestool -x --raw --type=16 -o "$work/version.bin" "$work/probe.exe"
perl - "$work/version.bin" > "$work/version.txt" <<'PERL'
# Walks the version block's nodes (length, value length, type, UTF-16 key,
# value, children) and prints the fixed numbers and every string as key=value.
use strict;
use warnings;
use Encode qw(decode);
open(my $fh, '<:raw', $ARGV[0]) or die "$ARGV[0]: $!";
my $data = do { local $/; <$fh> };
sub align { my $p = shift; return ($p + 3) & ~3; }
sub node {
    my ($at, $depth) = @_;
    my ($len, $vlen, $type) = unpack('v3', substr($data, $at, 6));
    my $p = $at + 6;
    my $key = '';
    while (1) {
        my $c = unpack('v', substr($data, $p, 2)); $p += 2;
        last if $c == 0;
        $key .= chr($c);
    }
    $p = align($p);
    if ($depth == 0) {
        my @f = unpack('V13', substr($data, $p, 52));
        die "no fixed file info\n" unless $f[0] == 0xFEEF04BD;
        printf "FileVersionNumbers=%d.%d.%d.%d\n", $f[2] >> 16, $f[2] & 0xffff, $f[3] >> 16, $f[3] & 0xffff;
        printf "ProductVersionNumbers=%d.%d.%d.%d\n", $f[4] >> 16, $f[4] & 0xffff, $f[5] >> 16, $f[5] & 0xffff;
    } elsif ($type == 1 && $vlen > 0 && $depth == 3) {
        my $text = decode('UTF-16LE', substr($data, $p, 2 * $vlen));
        $text =~ s/\0+$//;
        print "$key=$text\n";
    }
    $p = align($p + ($type == 1 ? 2 * $vlen : $vlen));
    while ($p < $at + $len) { $p = align(node($p, $depth + 1)); }
    return $at + $len;
}
node(0, 0);
PERL
for pair in FileVersionNumbers=0.0.0.0 ProductVersionNumbers=0.0.0.0 \
            FileVersion=0.0.0.0 ProductVersion=0.0.0.0 \
            ProductName=Orvane OriginalFilename=Orvane.scr InternalName=Orvane; do
    grep -qxF "$pair" "$work/version.txt" || fail "version block lacks $pair"
done
grep -q '^FileDescription=.' "$work/version.txt" || fail "version block lacks a FileDescription"

# Manifest: resource 24/1, the invoker's level and common controls 6.
wrestool -x --raw --type=24 --name=1 -o "$work/manifest.xml" "$work/probe.exe" || true
[ -s "$work/manifest.xml" ] || { fail "no manifest resource 24/1"; : > "$work/manifest.xml"; }
flat=$(tr -s ' \t\r\n' ' ' < "$work/manifest.xml")
has() { # element, attribute="value"...
    local element=$1; shift
    local found
    while IFS= read -r found; do
        local ok=1 a
        for a in "$@"; do [[ $found == *" $a"* ]] || ok=0; done
        [ $ok -eq 1 ] && return 0
    done < <(grep -o "<$element [^>]*>" <<< "$flat")
    return 1
}
has requestedExecutionLevel 'level="asInvoker"' 'uiAccess="false"' \
    || fail "manifest does not request the invoker's execution level"
has assemblyIdentity 'type="win32"' 'name="Microsoft.Windows.Common-Controls"' 'version="6.0.0.0"' \
    'processorArchitecture="*"' 'publicKeyToken="6595b64144ccf1df"' 'language="*"' \
    || fail "manifest lacks the Common-Controls 6.0.0.0 dependency"

if [ "$failures" -gt 0 ]; then
    echo "$failures resource check(s) failed" >&2
    exit 1
fi
echo "resources: icon, version block and manifest as expected"
