#!/usr/bin/env bash
# Renders the icon's PNG sizes from packaging/linux/icons/prechodovka.svg. The PNGs are kept
# in the repository, so building needs no SVG renderer; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh librsvg2-bin

icons=packaging/linux/icons
mapfile -t sizes <"$icons/sizes"
for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" "$icons/prechodovka.svg" --output "$icons/${size}x${size}.png"
done
echo "wrote ${sizes[*]/%/ px} PNGs into $icons"
