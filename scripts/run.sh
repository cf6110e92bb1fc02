#!/usr/bin/env bash
# Sets everything up and starts Orvane.scr with the arguments given. Without a
# display it runs the program under Xvfb for a few seconds and saves a screenshot.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/setup.sh"
build_tree "$top/build"
program=$top/build/Orvane.scr

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$program" "$@"
fi

shot=$top/build/screenshot.png
echo "No display: running Orvane.scr $* under Xvfb for 5 seconds."
"$top/tests/xrun" -- bash -c '
    "$0" "${@:2}" & pid=$!
    sleep 5
    import -window root "$1"
    kill $pid 2>/dev/null; wait $pid 2>/dev/null; true' "$program" "$shot" "$@"
echo "Screenshot: $shot"
