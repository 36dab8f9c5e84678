#!/usr/bin/env bash
# Builds the fuzz targets with clang and fuzzes each for a bounded time, both at once: the record
# decoder and the sample table reader.
#   fuzz/run.sh [SECONDS]     (default 60, for each target)
# New inputs go to build-fuzz/corpus*; fuzz/corpus* hold the seeds and are only read.
# A failing input is written to build-fuzz/ as crash-* and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$build" -j2 >/dev/null

# fuzz TARGET CORPUS MAX_LEN
fuzz() {
    local target=$1 corpus=$2 max_len=$3
    mkdir -p "$build/$corpus"
    local log="$build/$target.log" status=0
    "$build/$target" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
        -artifact_prefix="$build/" "$build/$corpus" "fuzz/$corpus" >"$log" 2>&1 || status=$?
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    if [[ $status -ne 0 || -z "$runs" ]]; then
        tail -n 40 "$log" >&2
        echo "fuzz $target: FAILED (exit $status), log in $log" >&2
        exit 1
    fi
    echo "fuzz $target: ${runs} inputs executed in ${seconds} s, no failure ($(ls "$build/$corpus" | wc -l) inputs in the corpus)"
}

# -max_len above the seeds' sizes, so that inputs can grow past a full store, and past a
# table of 100 rows with room for blank lines, spaces and quotes. A fuzzer uses one core, so the
# two run side by side.
fuzz record_decoder_fuzz corpus 4096 &
decoder=$!
fuzz sample_table_reader_fuzz corpus-sample-table 8192 &
reader=$!
status=0
wait "$decoder" || status=1
wait "$reader" || status=1
exit "$status"
