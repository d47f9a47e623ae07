#!/usr/bin/env bash
# One change of a generated shard of 1,000 files / 100 MB / 20,000 books, beyond reading its library:
#   in-process   library_mend_bench time: readLibrary, then a move, a rename and a retitle, each timed on
#                its own (medians of RUNS)
#   the program  farm-bench, paired: read + move against read alone (`once DIR move` / `once DIR none`)
# Usage: bench/library_mend_bench.sh [BUILD] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-5}
bench=$build/bench/library_mend_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same library as bench/library_bench.sh reads.
"$build/bench/library_bench" make "$work" >/dev/null
echo "library: $(du -sb "$work/large" | cut -f1) bytes in $(find "$work/large" -name '*.scp' | wc -l) files"
"$bench" time "$work" "$runs"
if command -v farm-bench >/dev/null; then
    farm-bench -n "$runs" --timeout 600 --vs "$bench once $work none" -- "$bench" once "$work" move
fi
