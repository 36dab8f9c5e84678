#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench/) and prints one table of figures: end to end
# against the serial line, the decoder, the chart, the identification, start-up, memory and idling; then start-up,
# memory and end to end of the Windows build (build-windows-bench/) under Wine. Details of
# every run go to build-bench/bench-details.log.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/xvfb.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" libbenchmark-dev xvfb strace

build=build-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRECHODOVKA_TESTS=OFF -DPRECHODOVKA_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target motor-sim decoder_bench chart_bench export_bench identification_bench tuning_bench robust_bench form_launcher \
    baseline_window process_bench end_to_end cli_bench sweep_bench prechodovka-cli journal_bench tuning_window_bench >/dev/null

# The Windows build of the start-up and end to end programs. Qt for Windows is built once by
# scripts/windows.sh (17 min on 2 cores the first time) and reused from its cache.
win_build=build-windows-bench
scripts/windows.sh configure "$win_build" -DPRECHODOVKA_TESTS=OFF -DPRECHODOVKA_BENCH=ON
qt_prefix=$(scripts/windows.sh qt-prefix)
cmake --build "$win_build" -j2 --target form_launcher baseline_window end_to_end >/dev/null

bin=$build/bench
sim=$build/tools/motor-sim/motor-sim
log=$build/bench-details.log
: >"$log"
trap 'echo "bench/run.sh failed; see $log" >&2' ERR
# Each row under X on a server of its own, as a fresh session would start.
xvfb=(xvfb_run 1280x1024x24)

run() { "$@" 2>>"$log"; }

echo "| measure | Přechodovka | reference | ratio | goal |"
echo "|---|---|---|---|---|"
QT_QPA_PLATFORM=offscreen run "$bin/end_to_end" offscreen 10 "$sim"
run "$bin/cli_bench" 30 "$sim" "$build/cli/prechodovka-cli"
run "$bin/sweep_bench" 3 "$sim" "$build/cli/prechodovka-cli"
QT_QPA_PLATFORM=xcb run "${xvfb[@]}" "$bin/end_to_end" Xvfb 10 "$sim"
run "$bin/decoder_bench"
QT_QPA_PLATFORM=offscreen run "$bin/chart_bench"
QT_QPA_PLATFORM=offscreen run "$bin/export_bench"
run "$bin/identification_bench"
run "$bin/tuning_bench"
run "$bin/robust_bench"
QT_QPA_PLATFORM=offscreen run "$bin/tuning_window_bench"
QT_QPA_PLATFORM=offscreen run "$bin/process_bench" startup offscreen 15 "$bin/form_launcher" "$bin/baseline_window"
QT_QPA_PLATFORM=xcb run "${xvfb[@]}" "$bin/process_bench" startup Xvfb 15 "$bin/form_launcher" "$bin/baseline_window"
# A journal of 10,000 files (made once, kept in build-bench/): the history window opened over it,
# one file written, and the window's start-up with it in the user's data folder.
journal_home=$build/journal-10000
QT_QPA_PLATFORM=offscreen run "$bin/journal_bench" "$journal_home"
XDG_DATA_HOME=$journal_home QT_QPA_PLATFORM=offscreen run "$bin/process_bench" startup \
    "offscreen, 10,000 files in the journal" 15 "$bin/form_launcher" "$bin/baseline_window"
QT_QPA_PLATFORM=offscreen run "$bin/process_bench" idle offscreen 10 "$bin/form_launcher"
QT_QPA_PLATFORM=xcb run "${xvfb[@]}" "$bin/process_bench" idle Xvfb 10 "$bin/form_launcher"
# Idle again once a measurement is over: nothing of it may keep ticking.
QT_QPA_PLATFORM=offscreen run "$bin/process_bench" idle offscreen 10 "$bin/form_launcher" measured
QT_QPA_PLATFORM=offscreen run "$bin/process_bench" idle offscreen 10 "$bin/form_launcher" unanswered
QT_QPA_PLATFORM=offscreen run "$bin/process_bench" idle offscreen 10 "$bin/form_launcher" late
# The Windows build under Wine, measured against the same baseline built for Windows and the same
# pseudo-terminal floor.
run bench/wine-rows.sh offscreen "Windows build under Wine, offscreen" "$win_build" "$qt_prefix" "$sim" "$bin/process_bench"
run "${xvfb[@]}" bench/wine-rows.sh windows "Windows build under Wine, Xvfb" "$win_build" "$qt_prefix" "$sim" \
    "$bin/process_bench"
