#!/usr/bin/env bash
# scripts/xvfb.sh: a server with the screen asked for, that clients reach through DISPLAY and
# that ends with xvfb_stop or with xvfb_run's command; one line on stderr and a failure when
# the server does not come up.
set -uo pipefail
source "$1/scripts/xvfb.sh"
out=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$out"' EXIT
unset DISPLAY
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

if xvfb_start 640x480x24 2>"$out/err"; then
    [[ $(xdotool getdisplaygeometry 2>&1) == "640 480" ]] || fail "DISPLAY=$DISPLAY: $(xdotool getdisplaygeometry 2>&1)"
    pid=$XVFB_PID
    xvfb_stop
    ! kill -0 "$pid" 2>/dev/null || fail "the server runs on after xvfb_stop"
else
    fail "the server did not come up: $(cat "$out/err")"
fi

# Refused by Xvfb itself: its reason, in one line.
unset DISPLAY
if xvfb_start 640x480 2>"$out/err"; then
    fail "a server with an impossible screen came up"
fi
[[ $(wc -l <"$out/err") -eq 1 ]] && grep -qx "XvfbTest.sh: Xvfb exited: Invalid screen configuration 640x480 for -screen 0" "$out/err" \
    || fail "want one line with Xvfb's reason, got: $(cat "$out/err")"
[[ -z "${DISPLAY:-}" && -z "$XVFB_PID" ]] || fail "DISPLAY '${DISPLAY:-}' or a server left after a failed start"

xvfb_run 800x600x24 sh -c 'xdotool getdisplaygeometry >"$0"; exit 7' "$out/geometry"
status=$?
[[ $status -eq 7 ]] || fail "xvfb_run returned $status, not its command's 7"
[[ $(cat "$out/geometry") == "800 600" ]] || fail "xvfb_run's command saw $(cat "$out/geometry")"
[[ -z "${DISPLAY:-}" ]] || fail "xvfb_run left DISPLAY=$DISPLAY"

[[ $failures -eq 0 ]] && echo "xvfb.sh: the server comes up with its screen and ends; a refusal is one line"
exit $((failures > 0))
