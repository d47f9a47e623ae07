#!/usr/bin/env bash
# Installs what is missing, builds the window program alone, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh quillmark
exec ./build/src/app/quillmark "$@"
