#!/usr/bin/env bash
# Sets everything up, builds, and runs every test twice: in the normal build and in
# a build with AddressSanitizer and UndefinedBehaviorSanitizer. Each test gets its
# own X server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/setup.sh"

status=0
for variant in build build-sanitize; do
    args=()
    [ "$variant" = build-sanitize ] && args=(-DORVANE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
    echo "== $variant"
    build_tree "$top/$variant" "${args[@]}"
    (cd "$top/$variant" && ctest --output-on-failure -j "$(nproc)") || status=1
done
exit $status
