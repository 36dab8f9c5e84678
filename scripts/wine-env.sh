# shellcheck shell=bash
# Sourced, not run: one Wine session for the Windows build, as the tests, the bench, the
# screenshot and the installer test run it: a private prefix, motor-sim on pseudo-terminals
# mapped into it as COM ports, and one server.
#   wine_session PREFIX LOGS [QT_PREFIX]
#         exports the prefix PREFIX (made on first use), with Wine's logs in the folder LOGS.
#         With QT_PREFIX, a program of the build finds Qt's and MinGW's DLLs on Wine's path, a
#         fonts folder, and Qt's platform: offscreen (and then no display at all) unless
#         WINEQT_QPA_PLATFORM says otherwise before. Without it nothing is on Wine's path: a
#         program runs as the package or the installer put it, on Qt's windows platform.
#   wine_start_sim NAME MOTOR_SIM [ARGS]
#         motor-sim with ARGS on a pseudo-terminal, mapped as the COM port NAME (com5); its
#         terminal's path goes to LOGS/NAME.path and its messages to LOGS/NAME.log
#   wine_start_server   one persistent wineserver for the whole run, started after the
#                       mappings so that it sees the ports
#   wine_stop           ends the server and every Windows process of the prefix
#   wine_end            wine_stop, then the simulators: for the caller's exit trap
#   windows_path PATH   the Windows name of a Unix path (Z:\...)
# A step that fails says why in one line on stderr and returns non-zero. Wine's output never goes
# into a pipe that someone reads to its end: Wine's services inherit it and it never closes.
# Runners write to files and read those.

source "$(dirname "${BASH_SOURCE[0]}")/motor-sim.sh"

# Debian's `wine` is a shell script that execs this loader; starting it directly spares the
# shell, and new Windows processes find the loader through WINELOADER.
WINE_LOADER=/usr/lib/wine/wine64
WINE_LOGS=

windows_path() { echo "Z:${1//\//\\}"; }

wine_fail() {
    echo "${0##*/}: $*" >&2
    return 1
}

wine_session() {
    local qt_prefix=${3:-} mingw_runtime
    export WINEPREFIX
    WINEPREFIX=$(realpath -m "$1")
    WINE_LOGS=$(realpath -m "$2")
    mkdir -p "$WINE_LOGS"
    export WINEARCH=win64
    export WINEDEBUG=-all
    export WINELOADER=$WINE_LOADER
    # No Mono or Gecko: nothing here needs them, and their installers would ask. No menu entries
    # on this machine for the shortcuts made in the prefix.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    if [[ -n "$qt_prefix" ]]; then
        # The Qt and MinGW runtime DLLs; Qt finds its plugins beside its own DLLs.
        qt_prefix=$(realpath "$qt_prefix")
        mingw_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
        WINEPATH="$(windows_path "$qt_prefix/bin");$(windows_path "$mingw_runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
        export WINEPATH
        # Wine hands no Unix QT_ variable to a program; WINEQT_x arrives as QT_x. Without X and
        # without offscreen a Qt program never exits after quit().
        export WINEQT_QPA_PLATFORM=${WINEQT_QPA_PLATFORM:-offscreen}
        WINEQT_QPA_FONTDIR=$(windows_path /usr/share/fonts/truetype/liberation2)
        export WINEQT_QPA_FONTDIR
        # Wine would start its X11 driver on any display it is given.
        [[ "$WINEQT_QPA_PLATFORM" != offscreen ]] || unset DISPLAY
    else
        unset WINEPATH WINEQT_QPA_PLATFORM WINEQT_QPA_FONTDIR QT_QPA_PLATFORM
    fi
    unset WAYLAND_DISPLAY
    if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
        wineboot -i >"$WINE_LOGS/wineboot.log" 2>&1 ||
            wine_fail "wineboot could not make the prefix $WINEPREFIX; see $WINE_LOGS/wineboot.log" || return
    fi
    wine_stop
}

# The link makes the port work; the Ports key is how Wine's mount manager learns of it and lists
# it among the system's serial ports (HARDWARE\DEVICEMAP\SERIALCOMM) when it next starts.
wine_start_sim() {
    local name=$1
    shift
    motor_sim_start "$WINE_LOGS/$name.log" "$@" || return
    echo "$MOTOR_SIM_PATH" >"$WINE_LOGS/$name.path"
    ln -sfn "$MOTOR_SIM_PATH" "$WINEPREFIX/dosdevices/$name"
    wine reg add 'HKLM\Software\Wine\Ports' /v "${name^^}" /d "$MOTOR_SIM_PATH" /f >>"$WINE_LOGS/map-com.log" 2>&1 ||
        wine_fail "${name^^} could not be entered in Wine's Ports key; see $WINE_LOGS/map-com.log"
}

# On a hang-up of a pseudo-terminal the server gets SIGHUP and dumps its object table to stderr:
# that goes to the log too.
wine_start_server() {
    wine_stop
    wineserver -p >"$WINE_LOGS/wineserver.log" 2>&1 ||
        wine_fail "wineserver did not start; see $WINE_LOGS/wineserver.log"
}

wine_stop() {
    # Before a session there is no prefix of ours, and another one's server is none of ours.
    [[ -n "$WINE_LOGS" ]] || return 0
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
}

wine_end() {
    wine_stop
    motor_sim_stop_all
}
