#!/usr/bin/env bash
# Takes docs/measurement.png and docs/measurement-wide.png: the real window under Xvfb after one
# measurement against the simulated controller, pacing its bytes like the real line, at its
# starting size and as wide as a full-HD screen.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" xvfb xauth

cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRECHODOVKA_TESTS=OFF >/dev/null
cmake --build build-release --target prechodovka-screenshot motor-sim

# Each picture with a simulator of its own, so that both show a step from rest.
shoot() {
    local screen=$1 output=$2 port sim fifo
    shift 2
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    build-release/tools/motor-sim/motor-sim >"$fifo" &
    sim=$!
    read -r port <"$fifo"
    rm -f "$fifo"
    xvfb-run -a -s "-screen 0 ${screen}x24" build-release/tools/screenshot/prechodovka-screenshot "$port" "$output" "$@"
    kill $sim
    wait $sim 2>/dev/null || true
}

mkdir -p docs
shoot 1024x768 docs/measurement.png
shoot 1920x1080 docs/measurement-wide.png 1920x1000
echo "wrote docs/measurement.png and docs/measurement-wide.png"
