#!/usr/bin/env bash
# Takes docs/measurement.png and docs/measurement-wide.png: the real window under Xvfb after one
# measurement against the simulated controller, pacing its bytes like the real line, at its
# starting size and as wide as a full-HD screen; and docs/english.png, at its starting size with
# English chosen and the chart's context menu open on its language submenu;
# docs/identification.png, the identification window beside it with the models drawn;
# docs/tuning.png, the tuning window beside it with SIMC's prediction as the reference; and
# docs/history.png, the history window comparing three measurements.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/motor-sim.sh
source scripts/xvfb.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" xvfb

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRECHODOVKA_TESTS=OFF >/dev/null
cmake --build build-release --target prechodovka-screenshot motor-sim

# The measurements' journal goes to a folder of the script's own, not the user's.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'motor_sim_stop_all; rm -rf "$XDG_DATA_HOME"' EXIT
mkdir -p docs
# Each picture with a simulator of its own, so that all show a step from rest.
motor_sim_start - build-release/tools/motor-sim/motor-sim
xvfb_run 1024x768x24 build-release/tools/screenshot/prechodovka-screenshot "$MOTOR_SIM_PATH" docs/measurement.png
motor_sim_start - build-release/tools/motor-sim/motor-sim
xvfb_run 1920x1080x24 build-release/tools/screenshot/prechodovka-screenshot "$MOTOR_SIM_PATH" \
    docs/measurement-wide.png 1920x1000
motor_sim_start - build-release/tools/motor-sim/motor-sim
xvfb_run 1024x768x24 build-release/tools/screenshot/prechodovka-screenshot --english --context-menu \
    "$MOTOR_SIM_PATH" docs/english.png
motor_sim_start - build-release/tools/motor-sim/motor-sim
xvfb_run 1920x1080x24 build-release/tools/screenshot/prechodovka-screenshot --identification \
    "$MOTOR_SIM_PATH" docs/identification.png
motor_sim_start - build-release/tools/motor-sim/motor-sim
xvfb_run 1920x1080x24 build-release/tools/screenshot/prechodovka-screenshot --tuning \
    "$MOTOR_SIM_PATH" docs/tuning.png
# The history window comparing three measurements, over a journal of only those.
rm -rf "${XDG_DATA_HOME:?}"/prechodovka
motor_sim_start - build-release/tools/motor-sim/motor-sim
xvfb_run 1280x800x24 build-release/tools/screenshot/prechodovka-screenshot --history "$MOTOR_SIM_PATH" \
    docs/history.png
echo "wrote docs/measurement.png, docs/measurement-wide.png, docs/english.png, docs/identification.png, docs/tuning.png and docs/history.png"
