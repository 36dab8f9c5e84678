#!/usr/bin/env bash
# Builds the record decoder's fuzz target with clang and fuzzes it for a bounded time.
#   fuzz/run.sh [SECONDS]     (default 60)
# New inputs go to build-fuzz/corpus; fuzz/corpus holds the seeds and is only read.
# A failing input is written to build-fuzz/ as crash-* and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" -j2 >/dev/null
mkdir -p "$build/corpus"

log="$build/fuzz.log"
status=0
# -max_len above the seeds' sizes, so that inputs can grow past a full store.
"$build/record_decoder_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$build/" "$build/corpus" fuzz/corpus >"$log" 2>&1 || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
if [[ $status -ne 0 || -z "$runs" ]]; then
    tail -n 40 "$log" >&2
    echo "fuzz: FAILED (exit $status), log in $log" >&2
    exit 1
fi
echo "fuzz: ${runs} inputs executed in ${seconds} s, no failure ($(ls "$build/corpus" | wc -l) inputs in the corpus)"
