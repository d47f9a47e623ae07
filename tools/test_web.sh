#!/usr/bin/env bash
# The page's tests: the module in Node against the native command line, then the page in headless
# Chromium. Builds what they need first (the command line natively, the page with emscripten).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/build_web.sh
tools/build.sh quillmark-cli
node --test web/test/equivalence.mjs
/usr/bin/python3 web/test/page_test.py
