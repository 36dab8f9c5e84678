#!/usr/bin/env bash
# Takes docs/measurement.png: the real window under Xvfb after one measurement against the
# simulated controller, pacing its bytes like the real line.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" xvfb xauth

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRECHODOVKA_TESTS=OFF >/dev/null
cmake --build build-release --target prechodovka-screenshot motor-sim

fifo=$(mktemp -u)
mkfifo "$fifo"
build-release/tools/motor-sim/motor-sim >"$fifo" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -f "$fifo"' EXIT
read -r port <"$fifo"

mkdir -p docs
xvfb-run -a -s "-screen 0 1024x768x24" build-release/tools/screenshot/prechodovka-screenshot "$port" docs/measurement.png
echo "wrote docs/measurement.png"
