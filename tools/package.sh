#!/usr/bin/env bash
# Builds the two programs alone (no tests, no benchmarks) into ./build-deb and makes the Debian
# package there with CPack; prints the package's path.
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
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMARK_BUILD_TESTS=OFF \
      -DQUILLMARK_BUILD_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-deb -j"$(nproc)"
(cd build-deb && cpack -G DEB >/dev/null)
ls -1t build-deb/quillmark_*.deb | head -n 1
