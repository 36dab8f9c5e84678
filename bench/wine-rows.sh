#!/usr/bin/env bash
# Rows of the bench table for the Windows build under Wine, on one Qt platform:
#   bench/wine-rows.sh PLATFORM LABEL WIN_BUILD QT_PREFIX MOTOR_SIM PROCESS_BENCH
# PLATFORM is offscreen, or windows under an X server (DISPLAY set). WIN_BUILD is a
# Windows build with PRECHODOVKA_BENCH=ON; its prefix lives in WIN_BUILD/wine-prefix. Rows go
# to stdout, the figures of every run to stderr, the logs of Wine's server and prefix and of
# motor-sim to WIN_BUILD/wine-bench.
set -euo pipefail
cd "$(dirname "$0")/.."
platform=$1
label=$2
win_build=$(realpath "$3")
qt_prefix=$4
motor_sim=$5
process_bench=$6

source scripts/wine-env.sh
out=$win_build/wine-bench/$platform
rm -rf "$out"

trap wine_end EXIT
export WINEQT_QPA_PLATFORM=$platform
wine_session "$win_build/wine-prefix" "$out" "$qt_prefix"
# motor-sim answers every trigger with exactly the pairs the chart shows, paced like the line.
wine_start_sim com5 "$motor_sim" --records 80 --sample-ms 1
# One server for the whole run: each start then costs the same for both programs.
wine_start_server

# qt_standard_project_setup puts Windows executables at the top of the build, beside any DLLs.
bin=$win_build
# process_bench reads each launcher's first line from a pipe and never waits for its end, so
# Wine's services holding the pipe open do not matter.
"$process_bench" --via "$WINE_LOADER" startup "$label" 15 "$bin/form_launcher.exe" "$bin/baseline_window.exe"

"$WINE_LOADER" "$bin/end_to_end.exe" "$label" 10 --port COM5 >"$out/end_to_end.out" </dev/null
# Windows writes its lines with CR LF.
tr -d '\r' <"$out/end_to_end.out"
