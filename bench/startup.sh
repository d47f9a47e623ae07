#!/usr/bin/env bash
# Start-up of each command on a small input against `fold -s -w 30` on a 1-line text: median wall
# time of alternating runs, and the ratio. Goals: book within 1.5 x fold; every other command < 5 ms.
# Usage: bench/startup.sh [path/to/quillmark-cli] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/src/cli/quillmark-cli}
runs=${3:-${2:-201}}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Once upon a time there was a quill that wrote books.\n' > "$work/line.txt"
"$cli" book --new "$work/k.scp" "$work/line.txt"
python3 - "$cli" "$work" "$runs" <<'PY'
import statistics, subprocess, sys, time, os, shutil
cli, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
line, scp = os.path.join(work, "line.txt"), os.path.join(work, "k.scp")
def add_to():
    shutil.copy(scp, os.path.join(work, "a.scp"))
    return [cli, "book", "--script", "nova", "--add-to", os.path.join(work, "a.scp"), line]
rows = {
    "fold -s -w 30": lambda: ["fold", "-s", "-w", "30", line],
    "book": lambda: [cli, "book", line],
    "check": lambda: [cli, "check", scp],
    "list": lambda: [cli, "list", scp],
    "extract": lambda: [cli, "extract", scp, "Kniha_001_kestrin"],
    "book --add-to": add_to,
}
times = {k: [] for k in rows}
for _ in range(runs):
    for name, make in rows.items():
        args = make()
        t0 = time.perf_counter_ns()
        subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times[name].append(time.perf_counter_ns() - t0)
fold = statistics.median(times["fold -s -w 30"])
print(f"Median of {runs} alternating runs (wall, process start included)")
for name, t in times.items():
    m = statistics.median(t)
    print(f"{name:16s} {m / 1e6:6.2f} ms   {m / fold:5.2f} x fold")
PY
