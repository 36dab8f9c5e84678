#!/usr/bin/env bash
# Runs the Windows test executables under Wine, in a private prefix, with motor-sim on
# pseudo-terminals mapped into it as COM ports.
#   tests/windows/run-under-wine.sh BUILD_DIR QT_PREFIX MOTOR_SIM
# Wine's output never goes into a pipe: its services inherit it and the pipe would never
# close. Everything goes to files under BUILD_DIR/wine-run and is read from there.
set -euo pipefail
build=$(realpath "$1")
qt_prefix=$(realpath "$2")
motor_sim=$(realpath "$3")

out=$build/wine-run
rm -rf "$out"
mkdir -p "$out"

export WINEPREFIX=$build/wine-prefix
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

windows_path() { echo "Z:${1//\//\\}"; }

# The Qt and MinGW runtime DLLs; Qt finds its plugins beside its own DLLs.
mingw_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
WINEPATH="$(windows_path "$qt_prefix/bin");$(windows_path "$mingw_runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
# Wine hands no Unix QT_ variable to a program; WINEQT_x arrives as QT_x.
export WINEQT_QPA_PLATFORM=offscreen
WINEQT_QPA_FONTDIR=$(windows_path /usr/share/fonts/truetype/liberation2)
export WINEQT_QPA_FONTDIR

sims=()
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    wineboot -i >"$out/wineboot.log" 2>&1
fi
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true

# A simulator on a pseudo-terminal, mapped as the COM port `name`.
start_sim() {
    local name=$1
    shift
    "$motor_sim" "$@" >"$out/$name.path" 2>"$out/$name.log" &
    sims+=($!)
    for _ in $(seq 100); do [[ -s "$out/$name.path" ]] && break; sleep 0.05; done
    ln -sfn "$(head -n1 "$out/$name.path")" "$WINEPREFIX/dosdevices/$name"
}
start_sim com5 --capture "$out/capture.bin"
start_sim com6
start_sim com7 --hangup-after 50

# One wineserver for the whole run, started after the mapping so that it sees the ports. On a
# hang-up it gets SIGHUP and dumps its object table to stderr: that goes to a file.
wineserver -p 2>"$out/wineserver.log"

export PRECHODOVKA_BYTES_PORT=COM5
PRECHODOVKA_BYTES_CAPTURE=$(windows_path "$out/capture.bin")
export PRECHODOVKA_BYTES_CAPTURE
export PRECHODOVKA_MEASURE_PORT=COM6
export PRECHODOVKA_HANGUP_PORT=COM7

status=0
run() {
    local exe=$1 name
    name=$(basename "$exe" .exe)
    local rc=0
    wine "$exe" --gtest_output="xml:$(windows_path "$out/$name.xml")" >"$out/$name.log" 2>&1 </dev/null || rc=$?
    if [[ $rc -eq 0 ]]; then
        echo "wine $name: $(grep -E '^\[  PASSED  \]' "$out/$name.log" || echo 'passed')"
    else
        echo "wine $name: FAILED (exit $rc)"
        cat "$out/$name.log"
        status=1
    fi
}

while read -r exe; do
    run "$exe"
done < <(find "$build/tests" -name '*_tests.exe' | sort)
exit "$status"
