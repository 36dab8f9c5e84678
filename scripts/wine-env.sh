# Sourced, not run: the private Wine prefix in which the Windows build runs here, and the steps
# every runner of it repeats.
#   wine_env DIR QT_PREFIX      exports a prefix in DIR/wine-prefix and what the programs need:
#                               Qt's and MinGW's DLLs on the path, Qt's platform (offscreen
#                               unless WINEQT_QPA_PLATFORM is set before) and a fonts folder
#   windows_path PATH           the Windows name of a Unix path (Z:\...)
#   wine_boot LOG               creates the prefix once and stops any server left on it
#   wine_map_com NAME TARGET    maps TARGET (a pseudo-terminal) as the COM port NAME (com5);
#                               the server started next sees it
#   wine_start_sim NAME DIR MOTOR_SIM [ARGS]   motor-sim on a pseudo-terminal, mapped as NAME
#   wine_stop_sims              ends the simulators started so
#   wine_start_server LOG       one persistent wineserver for the whole run
#   wine_stop                   ends the server and every Windows process of the prefix
# Wine's output never goes into a pipe that someone reads to its end: Wine's services inherit
# it and it never closes. Runners write to files and read those.

# Debian's `wine` is a shell script that execs this loader; starting it directly spares the
# shell, and new Windows processes find the loader through WINELOADER.
WINE_LOADER=/usr/lib/wine/wine64

windows_path() { echo "Z:${1//\//\\}"; }

wine_env() {
    local dir qt_prefix mingw_runtime
    dir=$(realpath "$1")
    qt_prefix=$(realpath "$2")
    export WINEPREFIX=$dir/wine-prefix
    export WINEARCH=win64
    export WINEDEBUG=-all
    export WINELOADER=$WINE_LOADER
    # No Mono or Gecko: nothing here needs them, and their installers would ask.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    # The Qt and MinGW runtime DLLs; Qt finds its plugins beside its own DLLs.
    mingw_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
    WINEPATH="$(windows_path "$qt_prefix/bin");$(windows_path "$mingw_runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
    export WINEPATH
    # Wine hands no Unix QT_ variable to a program; WINEQT_x arrives as QT_x. Without X and
    # without offscreen a Qt program never exits after quit().
    export WINEQT_QPA_PLATFORM=${WINEQT_QPA_PLATFORM:-offscreen}
    WINEQT_QPA_FONTDIR=$(windows_path /usr/share/fonts/truetype/liberation2)
    export WINEQT_QPA_FONTDIR
}

wine_boot() {
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
        wineboot -i >"$1" 2>&1
    fi
    wine_stop
}

# The link makes the port work; the Ports key is how Wine's mount manager learns of it and
# lists it among the system's serial ports (HARDWARE\DEVICEMAP\SERIALCOMM) when it next starts.
wine_map_com() {
    ln -sfn "$2" "$WINEPREFIX/dosdevices/$1"
    wine reg add 'HKLM\Software\Wine\Ports' /v "${1^^}" /d "$2" /f >>"$WINEPREFIX/map-com.log" 2>&1
}

# motor-sim with ARGS on a pseudo-terminal, mapped as the COM port NAME (com5). Its terminal's
# path and its log go to DIR/NAME.path and DIR/NAME.log; wine_stop_sims ends it.
WINE_SIMS=()
wine_start_sim() {
    local name=$1 dir=$2 motor_sim=$3
    shift 3
    "$motor_sim" "$@" >"$dir/$name.path" 2>"$dir/$name.log" &
    WINE_SIMS+=($!)
    for _ in $(seq 100); do [[ -s "$dir/$name.path" ]] && break; sleep 0.05; done
    wine_map_com "$name" "$(head -n1 "$dir/$name.path")"
}

wine_stop_sims() {
    local pid
    for pid in "${WINE_SIMS[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${WINE_SIMS[@]}"; do wait "$pid" 2>/dev/null || true; done
    WINE_SIMS=()
}

# Started after the mappings so that it sees the ports. On a hang-up of a pseudo-terminal it
# gets SIGHUP and dumps its object table to stderr: that goes to the log too.
wine_start_server() {
    wine_stop
    wineserver -p >"$1" 2>&1
}

wine_stop() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
}
