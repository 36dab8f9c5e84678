#!/usr/bin/env bash
# Runs the Windows test executables under Wine, in a private prefix, with motor-sim on
# pseudo-terminals mapped into it as COM ports.
#   tests/windows/run-under-wine.sh BUILD_DIR QT_PREFIX MOTOR_SIM
# Wine's output never goes into a pipe: its services inherit it and the pipe would never
# close. Everything goes to files under BUILD_DIR/wine-run and is read from there.
set -euo pipefail
source "$(dirname "$0")/../../scripts/wine-env.sh"
build=$(realpath "$1")
motor_sim=$(realpath "$3")
out=$build/wine-run
rm -rf "$out"

trap wine_end EXIT
wine_session "$build/wine-prefix" "$out" "$2"
wine_start_sim com5 "$motor_sim" --capture "$out/capture.bin"
wine_start_sim com6 "$motor_sim"
wine_start_sim com7 "$motor_sim" --hangup-after 50
wine_start_sim com8 "$motor_sim"
wine_start_server

export PRECHODOVKA_BYTES_PORT=COM5
PRECHODOVKA_BYTES_CAPTURE=$(windows_path "$out/capture.bin")
export PRECHODOVKA_BYTES_CAPTURE
export PRECHODOVKA_MEASURE_PORT=COM6
export PRECHODOVKA_HANGUP_PORT=COM7
export PRECHODOVKA_CLI_PORT=COM8
PRECHODOVKA_CLI_EXE=$(windows_path "$build/prechodovka-cli.exe")
export PRECHODOVKA_CLI_EXE

status=0
run() {
    local exe=$1 name
    name=$(basename "$exe" .exe)
    local rc=0
    # A hang fails the suite instead of the whole run waiting for ever.
    timeout --kill-after=10 600 wine "$exe" --gtest_output="xml:$(windows_path "$out/$name.xml")" \
        >"$out/$name.log" 2>&1 </dev/null || rc=$?
    if [[ $rc -eq 0 ]]; then
        echo "wine $name: $(grep -E '^\[  PASSED  \]' "$out/$name.log" || echo 'passed')"
    else
        echo "wine $name: FAILED (exit $rc$([[ $rc -eq 124 ]] && echo ', still running after 600 s'))"
        cat "$out/$name.log"
        status=1
    fi
}

mapfile -t suites < <(find "$build" -name '*_tests.exe' -not -path '*/CMakeFiles/*' | sort)
if [[ ${#suites[@]} -eq 0 ]]; then
    echo "no Windows test executables under $build" >&2
    exit 1
fi
for exe in "${suites[@]}"; do
    run "$exe"
done

# The line settings the Windows device asked for, as the terminal holds them after the job
# tests (the simulator keeps the terminal alive): 9600 8N1, no flow control.
line=$(stty -a -F "$(head -n1 "$out/com6.path")" 2>&1) || true
for setting in "speed 9600 baud" " cs8 " " -parenb " " -cstopb " " -crtscts " " -ixon " " -ixoff "; do
    if [[ " ${line//$'\n'/ } " != *"$setting"* ]]; then
        echo "COM6 line settings lack '${setting# }':"
        echo "$line"
        status=1
    fi
done
[[ $status -ne 0 ]] || echo "line settings of COM6 after the job tests: 9600 8N1, no flow control"
exit "$status"
