#!/usr/bin/env bash
# Installs the Debian packages that building and testing need (only the missing
# ones) and offers build_tree DIR [CMAKE ARGS...]. Sourced by run.sh and test.sh.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
    # build
    g++ make cmake pkg-config qtbase5-dev qtmultimedia5-dev libqt5x11extras5-dev libgl-dev libxcb1-dev libx11-dev libxfixes-dev
    # run: OpenGL in software, sound, the tune's decoder
    libgl1-mesa-dri libglx-mesa0 libqt5multimedia5-plugins gstreamer1.0-plugins-base
    gstreamer1.0-plugins-good gstreamer1.0-plugins-ugly gstreamer1.0-pulseaudio fonts-dejavu-core
    # test: X servers, a window manager, input, screenshots, sound capture, the Windows cross tools
    python3 xvfb xauth xserver-xephyr openbox xdotool x11-utils imagemagick pulseaudio pulseaudio-utils
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 icoutils
    # benchmark driver
    python3
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

build_tree() {
    local dir=$1
    shift
    cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
