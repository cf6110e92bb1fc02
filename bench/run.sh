#!/usr/bin/env bash
# Benchmarks Orvane.scr /s against a bare OpenGL baseline under Xvfb and prints a
# table with each target met or missed (exit code 1 when one is missed).
#   bash bench/run.sh [--runs N] [--seconds S] [--warmup S] [--sizes WxH,...] [--pulse]
# --pulse runs every program beside a private sound server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/setup.sh"
build=$top/build
build_tree "$build"

out=$build/bench
mkdir -p "$out"
gcc -O2 -Wall -Wextra -shared -fPIC "$top/bench/swapcount.c" -o "$out/libswapcount.so" -ldl
# Compiled like the program (optimised, position-independent as Qt requires).
# shellcheck disable=SC2046
g++ -O2 -g -std=c++17 -fPIC -Wall -Wextra "$top/bench/baseline.cpp" \
    $(pkg-config --cflags --libs Qt5Widgets) -o "$out/baseline"

# A copy in a folder of its own, so no Orvane.ini left in build/ colours the run.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/Orvane.scr" "$work/"

QT_QPA_PLATFORM=xcb python3 "$top/bench/measure.py" --shim "$out/libswapcount.so" \
    --orvane "$work/Orvane.scr" --baseline "$out/baseline" --xrun "$top/tests/xrun" "$@"
