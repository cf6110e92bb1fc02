#!/usr/bin/env bash
# Sets everything up, builds, and runs every test; each test gets its own X server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/scripts/setup.sh"
cd "$top/build"
ctest --output-on-failure -j "$(nproc)"
