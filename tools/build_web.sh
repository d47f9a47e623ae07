#!/usr/bin/env bash
# Builds the page: the command line as WebAssembly (the "web" preset, into ./build-web), then
# build-web/page/quillmark.html, one file that works from disk, and build-web/page/site/, the same
# page as a folder for a web server.
set -euo pipefail
cd "$(dirname "$0")/.."
QUILLMARK_WEB=1 tools/setup.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# emscripten's JavaScript passes need Debian's acorn, in /usr/share/nodejs: Debian's node looks there,
# a node from elsewhere only when told.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cmake --preset web "${launcher[@]}" >/dev/null
cmake --build build-web -j2 --target quillmark_core
/usr/bin/python3 web/assemble.py build-web/web/quillmark_core.js build-web/page
