#!/usr/bin/env bash
# Times `quillmark-cli book --width 110 --lines 8` against GNU `fold -s -w 30` on the same 10 MB text,
# in alternating runs, on five shapes of text (see make_text.sh), Windows-1250 and UTF-8: one row
# per shape and encoding with the median wall times, their ratio (ours / fold) and our peak memory
# against the input, then the worst ratio of each encoding. Then time per megabyte from 100 KB to
# 10 MB on every shape (Windows-1250).
# Usage: bench/compare_fold.sh [path/to/quillmark-cli] [runs] [shapes...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/src/cli/quillmark-cli}
runs=${2:-9}
shift $(($# > 2 ? 2 : $#))
shapes=("$@")
((${#shapes[@]})) || shapes=(prose short oneline longwords dense)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

now() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# time_ns COMMAND...: wall time of one run in nanoseconds, output discarded.
time_ns() { local t0; t0=$(now); "$@" > /dev/null; echo $(( $(now) - t0 )); }

declare -A worst=([windows-1250]=0 [utf-8]=0)
declare -A worstShape
echo "Median of $runs alternating runs on 10 MB (goal: ratio <= 1.0 for Windows-1250, <= 1.5 for UTF-8;"
echo "peak memory <= 2 x the input)"
printf '%-10s %-12s %12s %10s %7s %10s\n' shape encoding quillmark fold ratio "peak/input"
for shape in "${shapes[@]}"; do
    for encoding in windows-1250 utf-8; do
        file=$work/$shape.$encoding.txt
        "$here/make_text.sh" "$file" $((10 * 1024 * 1024)) "$encoding" "$shape"
        ours=() theirs=()
        for ((i = 0; i < runs; i++)); do
            ours+=("$(time_ns "$cli" book --width 110 --lines 8 --input-encoding "$encoding" "$file")")
            theirs+=("$(time_ns fold -s -w 30 "$file")")
        done
        a=$(printf '%s\n' "${ours[@]}" | median)
        b=$(printf '%s\n' "${theirs[@]}" | median)
        peak=$(/usr/bin/time -f %M "$cli" book --width 110 --lines 8 --input-encoding "$encoding" "$file" 2>&1 > /dev/null | tail -1)
        size=$(stat -c %s "$file")
        ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')
        awk -v a="$a" -v b="$b" -v r="$ratio" -v p="$peak" -v s="$size" -v l="$shape" -v e="$encoding" \
            'BEGIN { printf "%-10s %-12s %9.1f ms %7.1f ms %7s %9.2f x\n", l, e, a / 1e6, b / 1e6, r, p * 1024 / s }'
        if awk -v r="$ratio" -v w="${worst[$encoding]}" 'BEGIN { exit !(r > w) }'; then
            worst[$encoding]=$ratio
            worstShape[$encoding]=$shape
        fi
        rm -f "$file"
    done
done
for encoding in windows-1250 utf-8; do
    echo "Worst ratio $encoding: ${worst[$encoding]} (${worstShape[$encoding]})"
done

# The program's start (loading Qt) costs the same on every input; it is measured on a three-byte
# text and taken off, so that what remains is the work that grows with the text.
printf 'abc' > "$work/tiny.txt"
samples=()
for ((i = 0; i < runs; i++)); do
    t0=$(now)
    for ((k = 0; k < 20; k++)); do "$cli" book "$work/tiny.txt" > /dev/null; done
    samples+=("$(( ($(now) - t0) / 20 ))")
done
start=$(printf '%s\n' "${samples[@]}" | median)
echo "Time per MB, Windows-1250, beyond the program's start of $(awk -v s="$start" 'BEGIN { printf "%.1f", s / 1e6 }') ms"
echo "(goal: within 20 % from 100 KB to 10 MB on every shape)"
for shape in "${shapes[@]}"; do
    line=$(printf '%-10s' "$shape")
    lo= hi=
    for size in 102400 1048576 10485760; do
        "$here/make_text.sh" "$work/s.txt" "$size" windows-1250 "$shape"
        samples=()
        reps=$(( 10485760 / size )); ((reps > 20)) && reps=20
        for ((i = 0; i < runs; i++)); do
            t0=$(now)
            for ((k = 0; k < reps; k++)); do "$cli" book --width 110 --lines 8 "$work/s.txt" > /dev/null; done
            samples+=("$(( ($(now) - t0) / reps ))")
        done
        m=$(printf '%s\n' "${samples[@]}" | median)
        perMb=$(awk -v m="$m" -v t="$start" -v s="$size" 'BEGIN { printf "%.2f", (m - t) / 1e6 / (s / 1048576) }')
        line+=$(printf '  %6d KB %7.2f ms/MB' $((size / 1024)) "$perMb")
        lo=$(awk -v a="${lo:-$perMb}" -v b="$perMb" 'BEGIN { print (b < a) ? b : a }')
        hi=$(awk -v a="${hi:-$perMb}" -v b="$perMb" 'BEGIN { print (b > a) ? b : a }')
    done
    echo "$line   spread $(awk -v lo="$lo" -v hi="$hi" 'BEGIN { printf "%.0f %%", (hi / lo - 1) * 100 }')"
done
