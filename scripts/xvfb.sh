# shellcheck shell=bash
# Sourced, not run: a private X server (Xvfb) for the scripts that need a display and have none.
#   xvfb_start [SCREEN]   starts Xvfb with a screen of SCREEN (WxHxDEPTH, 1024x768x24 unless
#                         given) and exports DISPLAY once it takes clients; fails with one line
#                         on stderr when it does not come up
#   xvfb_stop             ends it
#   xvfb_run SCREEN COMMAND [ARGS]   COMMAND on a server of its own, ended after it
# Xvfb picks a free display itself and writes its number when it is ready (-displayfd): no fixed
# number that another server may hold, and nothing to poll.

XVFB_PID=
XVFB_DIR=

xvfb_start() {
    local screen=${1:-1024x768x24} display='' status=0 reason
    XVFB_DIR=$(mktemp -d)
    mkfifo "$XVFB_DIR/ready"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$XVFB_DIR/ready" >"$XVFB_DIR/log" 2>&1 &
    XVFB_PID=$!
    # The number, or the end of the pipe when the server exits first.
    read -r -t 30 display <"$XVFB_DIR/ready" || status=$?
    if [[ -z "$display" ]]; then
        if ((status > 128)); then
            reason="did not come up within 30 s"
        else
            # Its own words: the line after "Fatal server error:", or else its first line.
            reason=$(sed -n '/Fatal server error/{n;s/^(EE) *//;s/(EE) *$//;p;q}' "$XVFB_DIR/log")
            [[ -n "$reason" ]] || reason=$(grep -m1 -v '^[[:space:]]*$' "$XVFB_DIR/log" || true)
            reason="exited: ${reason:-no message}"
        fi
        echo "${0##*/}: Xvfb $reason" >&2
        xvfb_stop
        return 1
    fi
    export DISPLAY=:$display
}

xvfb_stop() {
    if [[ -n "$XVFB_PID" ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    [[ -z "$XVFB_DIR" ]] || rm -rf "$XVFB_DIR"
    XVFB_PID=
    XVFB_DIR=
}

xvfb_run() {
    local screen=$1
    shift
    (
        trap xvfb_stop EXIT
        xvfb_start "$screen" || exit 1
        "$@"
    )
}
