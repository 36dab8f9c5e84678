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
# openbox runs its start-up command once it manages the screen: nothing to poll.
mkfifo "$dir/ready"
openbox --sm-disable --startup "sh -c 'echo up > $dir/ready'" >"$dir/openbox.log" 2>&1 &
wm=$!
if ! read -r -t 30 _ <"$dir/ready"; then
    echo "openbox did not come up: $(head -c 500 "$dir/openbox.log")" >&2
    exit 1
fi
QT_QPA_PLATFORM=xcb "$@"
