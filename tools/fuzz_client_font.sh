#!/usr/bin/env bash
# Builds the font file fuzz target (the "fuzz" preset: clang, libFuzzer, ASan and UBSan, into
# ./build-fuzz) and runs it for a short while: 20 seconds, or as many as the first argument says.
# A finding stops the run and leaves its input in build-fuzz/client-font-findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
QUILLMARK_FUZZ=1 tools/setup.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake --preset fuzz "${launcher[@]}" >/dev/null
cmake --build --preset fuzz -j2 --target fuzz_client_font

# Seeds: one empty ASCII font (673 zero bytes) and two whole fonts of small glyphs, which random
# bytes would hardly ever form.
corpus=build-fuzz/client-font-corpus
findings=build-fuzz/client-font-findings
mkdir -p "$corpus" "$findings"
head -c 673 /dev/zero >"$corpus/empty-font"
python3 - "$corpus/small-fonts" <<'PY'
import sys
font = bytearray([0])
for i in range(224):
    w, h = 1 + i % 3, 2
    font += bytes([w, h, 0]) + bytes((x * 7 + i) % 2 for x in range(w * h * 2))
open(sys.argv[1], "wb").write(bytes(font) * 2)
PY
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build-fuzz/tests/fuzz/fuzz_client_font -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus"
