#!/usr/bin/env bash
# Runs COMMAND [ARGS] on a private Xvfb with openbox managing its windows, on the xcb platform.
#   under-window-manager.sh SOURCE_DIR COMMAND [ARGS]
set -euo pipefail
source "$1/scripts/xvfb.sh"
shift
xvfb_start 1280x1024x24
dir=$(mktemp -d)
wm=
cleanup() {
    [[ -n "$wm" ]] && kill "$wm" 2>/dev/null || true
    xvfb_stop
    rm -rf "$dir"
}
trap cleanup EXIT
openbox --sm-disable >"$dir/openbox.log" 2>&1 &
wm=$!
# It manages the screen once it names itself on the root window (EWMH's check window); a window
# mapped before that would go unframed. Asked every 50 ms for 30 s at most.
for ((i = 0; i < 600; ++i)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "openbox did not come up: $(head -c 500 "$dir/openbox.log")" >&2
    exit 1
fi
QT_QPA_PLATFORM=xcb "$@"
