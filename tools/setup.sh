#!/usr/bin/env bash
# Installs from Debian's packages whatever the build, the tests and the window need and is missing,
# and the packages named as arguments.
set -euo pipefail
packages=(g++ make cmake qt6-base-dev qt6-multimedia-dev qt6-tools-dev qt6-l10n-tools libgtest-dev libbenchmark-dev
          fonts-wine fonts-liberation2 fonts-dejavu-core xvfb xauth xdotool scrot
          desktop-file-utils appstream groff-base clang-format "$@")
# The fuzz targets (cmake --preset fuzz) need clang and its libFuzzer runtime; nothing else does.
if [ "${QUILLMARK_FUZZ:-0}" = 1 ]; then
    packages+=(clang libclang-rt-14-dev)
fi
# The page (tools/build_web.sh, tools/test_web.sh): the core as WebAssembly, Node to run it beside the
# command line, and a headless Chromium driven through its WebDriver.
if [ "${QUILLMARK_WEB:-0}" = 1 ]; then
    packages+=(emscripten nodejs chromium chromium-driver python3-selenium)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

# The exact command for whoever may install packages, when this user may not.
only_root_can() {
    cat >&2 <<EOF
These Debian packages are missing and only root can install them:
  ${missing[*]}
Install them as root:
  su -c 'DEBIAN_FRONTEND=noninteractive apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}'
or give this user the right to use sudo (as root: apt-get install sudo; adduser $(id -un) sudo;
then log in again), or run this script as root.
EOF
    exit 1
}

as_root=(env)
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || only_root_can
    # sudo -n never asks. Otherwise sudo asks for the password on a terminal (a user sudo does not
    # allow is told so only after typing it); without a terminal, or refused, the command is printed.
    if ! sudo -n true 2>/dev/null; then
        [ -t 0 ] && sudo -v || only_root_can
    fi
    # env inside sudo: sudo drops most of the caller's environment, DEBIAN_FRONTEND included.
    as_root=(sudo env)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
