#!/usr/bin/env bash
# Takes docs/windows-measurement.png as a Windows user would meet the program: the zip from
# `scripts/windows.sh package` unpacked into an empty folder, a fresh Wine prefix, the windows
# platform on an X server (Xvfb), motor-sim at line speed mapped as COM5, and the keyboard
# alone: Tab to the port box, type COM5, Shift+Tab, Space opens; the sliders by Page Up;
# Tab to "Přechodovka", Space measures.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/packages.sh
source scripts/wine-env.sh
source scripts/xvfb.sh
scripts/ensure-packages.sh xvfb xdotool imagemagick
scripts/windows.sh package >/dev/null

work=$root/build-windows/screenshot
rm -rf "$work"
mkdir -p "$work/unpacked"
unzip -q build-windows/prechodovka-windows-x64.zip -d "$work/unpacked"

trap 'wine_end; xvfb_stop' EXIT
xvfb_start 1024x768x24
# Nothing on Wine's path but what the package holds.
wine_session "$work/wine-prefix" "$work"
wine_start_sim com5 build-windows/linux/tools/motor-sim/motor-sim
wine_start_server

wine "$(windows_path "$work/unpacked/prechodovka/prechodovka.exe")" >"$work/program.log" 2>&1 &
for _ in $(seq 200); do
    window=$(xdotool search --name "Měření přechodového děje" 2>/dev/null | head -n1 || true)
    [[ -n "$window" ]] && break
    sleep 0.1
done
[[ -n "$window" ]] || { echo "the window did not appear; see $work/program.log" >&2; exit 1; }
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
sleep 0.3
xdotool key Tab ctrl+a
xdotool type --delay 50 COM5
xdotool key shift+Tab space
sleep 0.5
# From "Stop" back to the sliders: A to 100 and B to 150 by page steps of 2.
xdotool key shift+Tab shift+Tab shift+Tab
xdotool key --delay 30 --repeat 50 Prior
xdotool key Tab
xdotool key --delay 30 --repeat 75 Prior
sleep 2
xdotool key Tab Tab Tab space
sleep 2

mkdir -p docs
import -window root "$work/screen.png"
geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"
# Xvfb runs no window manager, so there is no frame to show: the client area alone.
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage docs/windows-measurement.png
echo "wrote docs/windows-measurement.png"
