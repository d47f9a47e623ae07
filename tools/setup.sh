#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the tests and the window need and is missing.
set -euo pipefail
packages=(g++ make cmake qt6-base-dev qt6-multimedia-dev libgtest-dev libbenchmark-dev
          fonts-wine fonts-liberation2 fonts-dejavu-core xvfb xauth xdotool)
# The fuzz targets (cmake --preset fuzz) need clang and its libFuzzer runtime; nothing else does.
if [ "${QUILLMARK_FUZZ:-0}" = 1 ]; then
    packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
