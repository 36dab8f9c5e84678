#!/usr/bin/env bash
# Builds Přechodovka with its tests and runs every test, without a display: once plain, once
# with AddressSanitizer and UndefinedBehaviorSanitizer; in between it fuzzes the record decoder and the CSV reader.
# Then the Debian package is built and checked (tests/package/check-deb.sh). Last, the Windows
# build under Wine (its Qt is built once, on the first run, and cached).
#   FUZZ_SECONDS=N ./test.sh     fuzzes for N seconds instead of 60
set -euo pipefail
cd "$(dirname "$0")"

# Each stage's time, said at the end however the run ends, so that a slow one shows.
stage_names=()
stage_seconds=()
stage_started=$SECONDS
stage_name=""
stage() {
    if [[ -n "$stage_name" ]]; then
        stage_names+=("$stage_name")
        stage_seconds+=($((SECONDS - stage_started)))
    fi
    stage_name=$1
    stage_started=$SECONDS
}
stage_times() {
    local status=$? i
    stage ""
    echo "==== stage times"
    for i in "${!stage_names[@]}"; do
        printf '%6d s  %s\n' "${stage_seconds[$i]}" "${stage_names[$i]}"
    done
    printf '%6d s  in all\n' "$SECONDS"
    [[ -z "${qt_build:-}" ]] || kill -- "-$qt_build" 2>/dev/null || true
    return $status
}
trap stage_times EXIT

stage "packages"
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" \
    "${PACKAGING_PACKAGES[@]}"

# Qt for Windows, when its cache lacks it, is the longest step and needs nothing of the stages
# before the Windows one: it builds from here on at the lowest priority, taking only the cores
# those stages leave idle (tests waiting on their peers, single-threaded links and checks), and
# the Windows stage waits for the rest. Its own session, so that an early end stops all of it; a
# new session is a scheduling group of its own where the kernel groups by session, so the group
# is lowered too, or it would take half the cores whatever its nice.
mkdir -p build-windows
qt_log=$PWD/build-windows/qt-build.log
setsid bash -c '[[ ! -w /proc/self/autogroup ]] || echo 19 >/proc/self/autogroup
                exec nice -n 19 scripts/windows.sh qt' >"$qt_log" 2>&1 &
qt_build=$!

stage "format check"
# The sources as .clang-format lays them out; scripts/format.sh puts a file right.
scripts/format.sh --check

export QT_QPA_PLATFORM=offscreen
# Debug information as far as a backtrace needs it, functions and lines: the full one took a third
# of the compile time, and nothing here steps through a debugger.
stage "plain build"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-test -j2
stage "plain tests"
ctest --test-dir build-test --output-on-failure -j2 --timeout 300

stage "fuzzing"
fuzz/run.sh "${FUZZ_SECONDS:-60}"

# Sanitized. Any report ends the process that made it. AddressSanitizer's and LeakSanitizer's
# reports go to files, so that one from a child process (motor-sim) whose exit status no test
# reads still fails the run; UndefinedBehaviorSanitizer's stay on stderr (next to ASan it
# ignores log_path). At -O1, as the sanitizers advise: at -O2 -g the instrumented build took twice
# as long, and optimisation can remove a faulty access before it is checked. The reports' stacks
# need only functions and lines.
stage "sanitized build"
reports="$PWD/build-asan/sanitizer-reports"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DPRECHODOVKA_SANITIZE=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-asan -j2
stage "sanitized tests"
rm -rf "$reports"
mkdir -p "$reports"
status=0
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:log_path=$reports/asan" \
LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir build-asan --output-on-failure -j2 --timeout 300 || status=$?
if compgen -G "$reports/*" >/dev/null; then
    for report in "$reports"/*; do
        echo "==== $report"
        cat "$report"
    done
    echo "sanitizer reports above" >&2
    exit 1
fi
[[ $status -eq 0 ]] || exit "$status"

# The Debian package, built in Release and checked as it installs (build-package/).
stage "Debian package"
scripts/package.sh deb
tests/package/check-deb.sh

stage "Windows build and tests under Wine (with the wait for Qt for Windows on the first run)"
if ! wait "$qt_build"; then
    tail -n 40 "$qt_log" >&2
    echo "Qt for Windows did not build; its log: $qt_log" >&2
    exit 1
fi
qt_build=""
# What it said, with its progress lines down to the last.
grep -v '^Qt for Windows: ' "$qt_log" || true
grep '^Qt for Windows: ' "$qt_log" | tail -n 1 || true
scripts/windows.sh test
