#!/usr/bin/env bash
# Builds Přechodovka and the simulated motor controller, starts the simulator and then the
# program. Type the path printed below into "COM port:" and press "Otevřít port".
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

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRECHODOVKA_TESTS=OFF >/dev/null
cmake --build build-release --target prechodovka motor-sim

link=/tmp/ttySIM
trap motor_sim_stop_all EXIT
motor_sim_start - build-release/tools/motor-sim/motor-sim --link "$link"
echo "Simulated motor controller ready. Type into \"COM port:\": $link"
build-release/app/prechodovka
