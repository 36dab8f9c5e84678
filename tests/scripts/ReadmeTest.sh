#!/usr/bin/env bash
# The README's two commands are the checkout's (and CI runs its test command), and its worked
# example on the command line: its `$ bin/prechodovka-cli` line, run as
# ./run.sh leaves things (the programs linked in a bin/ folder, motor-sim at line speed behind a
# link in a folder of its own), exits 0 and prints the block the README shows under it, the
# path and the date and time of the measurement excepted. Both the line and the block are read
# from the README, so that its figures cannot drift from what the program prints.
#   ReadmeTest.sh ROOT MOTOR_SIM PRECHODOVKA_CLI
set -uo pipefail
root=$1
work=$(mktemp -d)
source "$root/scripts/motor-sim.sh"
trap 'motor_sim_stop_all; rm -rf "$work"' EXIT

failures=0
# The two commands: the README's own lines, programs of the checkout, and CI runs the test one.
for command in ./run.sh ./test.sh; do
    grep -qx "    $command" "$root/README.md" || { echo "FAIL README.md does not give $command on a line of its own"; failures=1; }
    [[ -x "$root/$command" ]] || { echo "FAIL $command is not a program of the checkout"; failures=1; }
done
grep -qx 'exec ./test.sh' "$root/.ci/run" || { echo "FAIL .ci/run does not run the README's ./test.sh"; failures=1; }

# The command, and the lines after it up to the first blank one, without their indentation.
awk '
    !found && /^ +\$ bin\/prechodovka-cli / { found = 1; indent = index($0, "$") - 1; print substr($0, indent + 3) >"'"$work/command"'"; next }
    found && /^ *$/ { exit }
    found { print substr($0, indent + 1) >"'"$work/expected"'" }
' "$root/README.md"
if [[ ! -s "$work/command" || ! -s "$work/expected" ]]; then
    echo "FAIL README.md holds no indented \"\$ bin/prechodovka-cli\" line with its output under it"
    exit 1
fi
mapfile -t words < <(xargs printf '%s\n' <"$work/command")
readme_port=${words[2]}

mkdir -p "$work/bin" "$work/config"
ln -s "$3" "$work/bin/prechodovka-cli"
mkdir -m 700 "$work/prechodovka.run"
port=$work/prechodovka.run/ttySIM
motor_sim_start "$work/sim.log" "$2" --link "$port" || exit 1

words[0]=bin/prechodovka-cli
words[2]=$port
# No settings of a window: what the command line prints depends on its arguments alone.
(cd "$work" && env XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8 "${words[@]}") >"$work/out" 2>"$work/err"
status=$?

# The measurement's moment as the read-out writes it ("18.12.26 1:02") is the run's own.
moment='[0-9]{1,2}\.[0-9]{1,2}\.[0-9]{2} [0-9]{1,2}:[0-9]{2}'
sed -E "s|$moment|DATE TIME|; s|^$readme_port:|PORT:|" "$work/expected" >"$work/expected.masked"
sed -E "s|$moment|DATE TIME|; s|^$port:|PORT:|" "$work/out" >"$work/out.masked"

if [[ $status -ne 0 ]]; then
    echo "FAIL the README's line exited with $status, not 0"
    cat "$work/err"
    failures=1
fi
if ! diff -u "$work/expected.masked" "$work/out.masked" >"$work/diff"; then
    echo "FAIL the README's line printed something other than the README shows (- README, + printed):"
    cat "$work/diff"
    failures=1
fi
[[ $failures -eq 0 ]] && echo "README: its two commands are the checkout's, CI runs the test one, its command line prints what it shows"
exit $failures
