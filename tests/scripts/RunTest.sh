#!/usr/bin/env bash
# run.sh stops with exit 1 and a one-line reason when there is no display, before it installs,
# builds or starts anything; with a display it goes on to the build. Once built, it links the
# three programs into bin/ and says where each is, announces the simulator's link, placed in a
# folder of this user's and this run's own (under XDG_RUNTIME_DIR, else a private temporary
# one) and gone afterwards, and starts the program only when the simulator is up, saying why in
# one line when it is not. Stand-ins for the package and build tools record being called, so
# nothing is ever built here; the built programs are stand-ins too, in a copy of the scripts.
set -uo pipefail
root=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
mkdir -p "$fake/bin" "$fake/copy/build-release/tools/motor-sim" "$fake/copy/build-release/app" \
    "$fake/copy/build-release/cli" "$fake/runtime" "$fake/tmp"
cp "$root/run.sh" "$fake/copy/"
cp -r "$root/scripts" "$fake/copy/"
printf '#!/bin/sh\necho dpkg-query >>"%s/called"\necho "install ok installed"\n' "$fake" >"$fake/bin/dpkg-query"
printf '#!/bin/sh\necho apt-get >>"%s/called"\nexit 3\n' "$fake" >"$fake/bin/apt-get"
# The build fails, unless BUILDS is set: then it succeeds without doing anything.
printf '#!/bin/sh\necho cmake >>"%s/called"\n[ -n "${BUILDS:-}" ] || exit 3\n' "$fake" >"$fake/bin/cmake"
# The simulator as the copy's build would have made it: up and waiting, or failing at once.
cat >"$fake/copy/build-release/tools/motor-sim/motor-sim" <<SIM
#!/bin/sh
echo \$\$ >"$fake/sim.pid"
echo "\$*" >"$fake/sim.args"
if [ -n "\${SIM_FAILS:-}" ]; then echo "motor-sim: cannot make the link: \$*" >&2; exit 1; fi
echo /dev/pts/999
exec sleep 60
SIM
# The program notes what the simulator's folder looks like while it runs.
printf '#!/bin/sh\necho prechodovka >>"%s/called"\nstat -c %%a "$(dirname "$(cat "%s/sim.args" | sed "s/^--link //")")" >"%s/mode"\n' \
    "$fake" "$fake" "$fake" >"$fake/copy/build-release/app/prechodovka"
printf '#!/bin/sh\necho prechodovka-cli\n' >"$fake/copy/build-release/cli/prechodovka-cli"
chmod +x "$fake/bin"/* "$fake/copy/build-release/tools/motor-sim/motor-sim" "$fake/copy/build-release/app/prechodovka" \
    "$fake/copy/build-release/cli/prechodovka-cli"

failures=0
fail() {
    echo "FAIL $1"
    echo "--- stdout"; cat "$fake/out"
    echo "--- stderr"; cat "$fake/err"
    failures=$((failures + 1))
}

# Runs SCRIPT with only the variables given (after the case's name).
run() {
    local script=$1
    shift
    rm -f "$fake/called" "$fake/sim.pid"
    touch "$fake/called"
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR TMPDIR="$fake/tmp" PATH="$fake/bin:$PATH" "$@" "$script" \
        >"$fake/out" 2>"$fake/err"
}

stopsAtOnce() {
    local name=$1
    shift
    run "$root/run.sh" "$@"
    local status=$?
    [[ $status -eq 1 ]] || fail "$name: exit $status, want 1"
    [[ ! -s "$fake/called" ]] || fail "$name: called $(tr '\n' ' ' <"$fake/called")before stopping"
    [[ ! -s "$fake/out" && $(wc -l <"$fake/err") -eq 1 ]] && grep -q "no display" "$fake/err" \
        || fail "$name: want nothing on stdout and one line on stderr that says why"
}

goesOnToTheBuild() {
    local name=$1
    shift
    run "$root/run.sh" "$@"
    local status=$?
    # The stand-in cmake fails with 3: the script got as far as the build.
    [[ $status -eq 3 ]] && grep -qx cmake "$fake/called" || fail "$name: exit $status, want the build (3)"
}

simulatorDown() {
    run "$fake/copy/run.sh" DISPLAY=:99 BUILDS=1 SIM_FAILS=1
    local status=$?
    [[ $status -ne 0 ]] || fail "simulator down: exit 0"
    ! grep -qx prechodovka "$fake/called" || fail "simulator down: the program was started"
    ! grep -q "COM port" "$fake/out" || fail "simulator down: want no announcement"
    # The simulator's own message, then the script's one line.
    [[ $(wc -l <"$fake/err") -eq 2 ]] && tail -n1 "$fake/err" | grep -q "^run.sh: motor-sim exited with 1 before" \
        || fail "simulator down: want its message and one line that says why"
}

# Runs the copy with a display and a build that succeeds; FOLDER is where the link must be.
simulatorUp() {
    local name=$1 folder=$2
    shift 2
    run "$fake/copy/run.sh" DISPLAY=:99 BUILDS=1 "$@"
    local status=$?
    [[ $status -eq 0 ]] || fail "$name: exit $status"
    grep -qx prechodovka "$fake/called" || fail "$name: the program was not started"
    local link
    link=$(sed -n 's/^Simulated motor controller ready. Type into "COM port:": //p' "$fake/out")
    [[ "$link" == "$folder"/prechodovka.*/ttySIM || "$link" == "$folder"/tmp.*/ttySIM ]] \
        || fail "$name: the link $link is not in a folder of its own under $folder"
    [[ "$(cat "$fake/sim.args")" == "--link $link" ]] || fail "$name: the simulator was given $(cat "$fake/sim.args")"
    [[ "$(cat "$fake/mode")" == 700 ]] || fail "$name: the link's folder has mode $(cat "$fake/mode"), not 700"
    [[ ! -e "$(dirname "$link")" ]] || fail "$name: the link's folder is still there after run.sh"
    grep -qF "bin/prechodovka-cli measure $link -a 150 -b 100" "$fake/out" || fail "$name: no command line to type"
    for program in prechodovka prechodovka-cli motor-sim; do
        grep -qx "$program: $fake/copy/bin/$program" "$fake/out" || fail "$name: where $program is, not said"
        [[ -x "$fake/copy/bin/$program" ]] || fail "$name: bin/$program runs nothing"
    done
    [[ "$("$fake/copy/bin/prechodovka-cli")" == prechodovka-cli ]] || fail "$name: bin/prechodovka-cli is another program"
    # Ended with the program.
    ! kill -0 "$(cat "$fake/sim.pid")" 2>>"$fake/kill.err" || fail "$name: simulator still running after run.sh"
    echo "$link" >>"$fake/links"
}

stopsAtOnce "neither variable"
stopsAtOnce "both empty" DISPLAY= WAYLAND_DISPLAY=
goesOnToTheBuild "X display" DISPLAY=:99
goesOnToTheBuild "Wayland display" WAYLAND_DISPLAY=wayland-0
simulatorDown
simulatorUp "runtime folder" "$fake/runtime" XDG_RUNTIME_DIR="$fake/runtime"
simulatorUp "runtime folder, second run" "$fake/runtime" XDG_RUNTIME_DIR="$fake/runtime"
simulatorUp "no runtime folder" "$fake/tmp"
simulatorUp "runtime folder that is not there" "$fake/tmp" XDG_RUNTIME_DIR="$fake/none"
[[ $(sort -u "$fake/links" | wc -l) -eq 4 ]] || fail "the runs shared a link: $(tr '\n' ' ' <"$fake/links")"
[[ $failures -eq 0 ]] && echo "run.sh: stops without a display, builds with one, links bin/, starts the program once the simulator is up on a link of its own"
exit $((failures > 0))
