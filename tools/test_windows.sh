#!/usr/bin/env bash
# Builds the Windows programs with MinGW-w64 (the "windows-cross" preset, into ./build-windows) and
# runs their tests under Wine. Installs what it needs from Debian's packages (as tools/setup.sh does);
# the Wine prefix is private to the build folder, so the user's own ~/.wine is never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(cmake make googletest g++-mingw-w64-x86-64-posix wine64)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    as_root=(env)
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null 2>&1 || { echo "As root: apt-get install --no-install-recommends ${missing[*]}" >&2; exit 1; }
        as_root=(sudo env)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${as_root[@]}" DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The wine64 package alone puts no `wine` on PATH: its loader lives in Wine's own folder.
wine=$(command -v wine || command -v wine64 || true)
for candidate in /usr/lib/wine/wine64 /usr/lib64/wine/wine64; do
    [ -n "$wine" ] || { [ -x "$candidate" ] && wine=$candidate; } || true
done
if [ -z "$wine" ]; then
    echo "Wine's loader was not found (dpkg -L wine64)" >&2
    exit 1
fi

launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset windows-cross -DQUILLMARK_WINE="$wine" "${launcher[@]}" >/dev/null
# Quiet unless the compiler has something to say.
if ! cmake --build --preset windows-cross -j"$(nproc)" >build-windows/build.log 2>&1; then
    cat build-windows/build.log >&2
    exit 1
fi
grep -B2 -A6 -E 'warning|error' build-windows/build.log >&2 || true

export WINEPREFIX="$PWD/build-windows/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The first start makes the prefix (some seconds); alone, so that no test waits on it. Without
# Wine's .NET and HTML engines, which nothing here needs and which would ask to be downloaded.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1 || true
fi
status=0
ctest --preset windows-cross -j"$(nproc)" || status=$?
# Wine's server lingers a few seconds after the last program; it must not outlive the script.
wineserver=$(command -v wineserver || true)
for candidate in "$(dirname "$wine")"/wineserver64 "$(dirname "$wine")"/wineserver; do
    [ -n "$wineserver" ] || { [ -x "$candidate" ] && wineserver=$candidate; } || true
done
[ -z "$wineserver" ] || "$wineserver" -k 2>/dev/null || true
exit "$status"
