#!/usr/bin/env bash
# Times `quillmark-cli check` on a folder-sized set of scripts: 200 book script files of about 125 KB
# (25 MB in all) in nested folders, made by the command line itself from generated prose.
# Usage: bench/check_folder.sh [CLI] [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/src/cli/quillmark-cli}
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/make_text.sh" "$work/prose.txt" 100000
for i in $(seq 1 200); do
    dir="$work/scripts/area$((i % 10))"
    mkdir -p "$dir"
    "$cli" book --input-encoding windows-1250 --script "kniha_$i" --new "$dir/books_$i.scp" "$work/prose.txt"
done
bytes=$(du -cb "$work"/scripts/*/*.scp | tail -1 | cut -f1)
times=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$cli" check "$work/scripts" >/dev/null
    times+=($(( ($(date +%s%N) - start) / 1000000 )))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
echo "check: $(( bytes / 1000000 )) MB in 200 files, median ${median} ms of $runs runs (${times[*]} ms);" \
     "$(( median * 10000000 / bytes )) ms per 10 MB"
