#!/usr/bin/env bash
# Builds the two programs alone (no tests, no benchmarks) into ./build-deb, and the page, and makes the
# Debian package there with CPack; prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-shlibdeps (dpkg-dev) and file find the libraries the package depends on.
tools/setup.sh dpkg-dev file
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    # Objects of ./build serve here too; the package's programs are stripped of their debug paths.
    export CCACHE_NOHASHDIR=true
fi
# Configured for /usr, so that the modules go to /usr/lib/<architecture>/quillmark: a folder of the
# program's own, which the system's library search never looks into (no ldconfig on install, and no
# maintainer scripts that would leave the package behind in state "rc" after apt remove).
# The page, installed as /usr/share/quillmark/quillmark.html.
tools/build_web.sh >/dev/null
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DQUILLMARK_BUILD_TESTS=OFF \
      -DQUILLMARK_BUILD_BENCH=OFF -DQUILLMARK_PAGE="$PWD/build-web/page/quillmark.html" "${launcher[@]}" >/dev/null
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB >/dev/null)
ls -1t build-deb/quillmark_*.deb | head -n 1
