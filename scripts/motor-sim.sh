# shellcheck shell=bash
# Sourced, not run: motor-sim in the background, for the scripts that need a controller.
#   motor_sim_start LOG MOTOR_SIM [ARGS]
#         starts MOTOR_SIM with ARGS, its messages going to the file LOG (- for stderr), and sets
#         MOTOR_SIM_PATH to its pseudo-terminal once it is ready (its first line; a --link is in
#         place by then). Fails with one line on stderr when it exits first or says nothing
#         within 10 s.
#   motor_sim_stop_all   ends every simulator started so

MOTOR_SIM_PIDS=()
MOTOR_SIM_PATH=

motor_sim_start() {
    local log=$1 fifo status=0 reason err
    shift
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    if [[ "$log" == - ]]; then exec {err}>&2; else exec {err}>"$log"; fi
    "$@" >"$fifo" 2>&"$err" &
    MOTOR_SIM_PIDS+=($!)
    exec {err}>&-
    MOTOR_SIM_PATH=
    read -r -t 10 MOTOR_SIM_PATH <"$fifo" || status=$?
    rm -f "$fifo"
    [[ -z "$MOTOR_SIM_PATH" ]] || return 0
    if ((status > 128)); then
        reason="gave no terminal within 10 s"
    else
        wait "${MOTOR_SIM_PIDS[-1]}" && status=0 || status=$?
        reason="exited with $status before its terminal was ready"
    fi
    # Its own last words, unless they are on stderr already.
    [[ "$log" == - || ! -s "$log" ]] || reason+=": $(tail -n1 "$log")"
    echo "${0##*/}: ${1##*/} $reason" >&2
    return 1
}

motor_sim_stop_all() {
    local pid
    # One that has ended already is no error.
    for pid in "${MOTOR_SIM_PIDS[@]}"; do ! kill -0 "$pid" 2>&- || kill "$pid" || true; done
    for pid in "${MOTOR_SIM_PIDS[@]}"; do wait "$pid" || true; done
    MOTOR_SIM_PIDS=()
}
