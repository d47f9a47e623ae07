#!/usr/bin/env bash
# Fails when a C++ source in the tree differs from what clang-format makes of it (.clang-format at the
# root). The generated tables are left as their generators write them.
# Usage: tools/check_format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h' ':!:*_data.cpp' ':!:*_data.h')
if [ "${1:-}" = --fix ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run -Werror "${files[@]}" 2> format.log; then
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/not formatted: \1/p' format.log |
        sort -u >&2
    rm -f format.log
    echo "Run tools/check_format.sh --fix to format them." >&2
    exit 1
fi
rm -f format.log
