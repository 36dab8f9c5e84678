#!/usr/bin/env bash
# Builds Přechodovka, its command line and the simulated motor controller, links the three into
# bin/ of this checkout, starts the simulator and then the program. Type the path printed below
# into "COM port:" and press "Otevřít port".
set -euo pipefail
cd "$(dirname "$0")"

# The window needs a display; without one Qt aborts, so stop before building anything.
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are empty); run it on a desktop or as xvfb-run ./run.sh" >&2
    exit 1
fi

source scripts/packages.sh
source scripts/motor-sim.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}"

build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRECHODOVKA_TESTS=OFF --log-level=WARNING
cmake --build "$build" --target prechodovka prechodovka-cli motor-sim

mkdir -p bin
ln -sfn "../$build/app/prechodovka" bin/prechodovka
ln -sfn "../$build/cli/prechodovka-cli" bin/prechodovka-cli
ln -sfn "../$build/tools/motor-sim/motor-sim" bin/motor-sim
for program in prechodovka prechodovka-cli motor-sim; do
    echo "$program: $PWD/bin/$program"
done

# The link is this user's and this run's: two users or two checkouts never share a simulator.
if [[ -n "${XDG_RUNTIME_DIR:-}" && -d "$XDG_RUNTIME_DIR" && -w "$XDG_RUNTIME_DIR" ]]; then
    place=$(mktemp -d "$XDG_RUNTIME_DIR/prechodovka.XXXXXX")
else
    place=$(mktemp -d)
fi
link=$place/ttySIM
cleanup() {
    motor_sim_stop_all
    rm -rf "$place"
}
trap cleanup EXIT
motor_sim_start - bin/motor-sim --link "$link"
echo "Simulated motor controller ready. Type into \"COM port:\": $link"
echo "From another terminal, once the window has closed the port: bin/prechodovka-cli measure $link -a 150 -b 100"
bin/prechodovka
