#!/usr/bin/env bash
# Takes docs/measurement.png: the real window under Xvfb after one measurement against the
# simulated controller, pacing its bytes like the real line.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/motor-sim.sh
source scripts/xvfb.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" xvfb

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRECHODOVKA_TESTS=OFF >/dev/null
cmake --build build-release --target prechodovka-screenshot motor-sim

trap motor_sim_stop_all EXIT
motor_sim_start - build-release/tools/motor-sim/motor-sim

mkdir -p docs
xvfb_run 1024x768x24 build-release/tools/screenshot/prechodovka-screenshot "$MOTOR_SIM_PATH" docs/measurement.png
echo "wrote docs/measurement.png"
