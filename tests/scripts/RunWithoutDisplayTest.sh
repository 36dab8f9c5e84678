#!/usr/bin/env bash
# run.sh stops with exit 1 and a one-line reason when there is no display, before it installs,
# builds or starts anything; with a display it goes on to the build. Stand-ins for the package
# and build tools record being called and fail, so nothing is ever built here.
set -uo pipefail
root=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
printf '#!/bin/sh\necho dpkg-query >>"%s/called"\necho "install ok installed"\n' "$fake" >"$fake/dpkg-query"
for tool in cmake apt-get; do
    printf '#!/bin/sh\necho %s >>"%s/called"\nexit 3\n' "$tool" "$fake" >"$fake/$tool"
done
chmod +x "$fake"/*

failures=0
fail() {
    echo "FAIL $1"
    echo "--- stdout"; cat "$fake/out"
    echo "--- stderr"; cat "$fake/err"
    failures=$((failures + 1))
}

# Runs run.sh with only the display variables given (after the case's name).
run() {
    rm -f "$fake/called"
    touch "$fake/called"
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$fake:$PATH" "$@" "$root/run.sh" >"$fake/out" 2>"$fake/err"
}

stopsAtOnce() {
    local name=$1
    shift
    run "$@"
    local status=$?
    [[ $status -eq 1 ]] || fail "$name: exit $status, want 1"
    [[ ! -s "$fake/called" ]] || fail "$name: called $(tr '\n' ' ' <"$fake/called")before stopping"
    [[ ! -s "$fake/out" && $(wc -l <"$fake/err") -eq 1 ]] && grep -q "no display" "$fake/err" \
        || fail "$name: want nothing on stdout and one line on stderr that says why"
}

goesOnToTheBuild() {
    local name=$1
    shift
    run "$@"
    local status=$?
    # The stand-in cmake fails with 3: the script got as far as the build.
    [[ $status -eq 3 ]] && grep -qx cmake "$fake/called" || fail "$name: exit $status, want the build (3)"
}

stopsAtOnce "neither variable"
stopsAtOnce "both empty" DISPLAY= WAYLAND_DISPLAY=
goesOnToTheBuild "X display" DISPLAY=:99
goesOnToTheBuild "Wayland display" WAYLAND_DISPLAY=wayland-0
[[ $failures -eq 0 ]] && echo "run.sh: stops without a display, builds with one"
exit $((failures > 0))
