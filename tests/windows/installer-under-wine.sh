#!/usr/bin/env bash
# Installs Přechodovka with its Windows installer in a fresh Wine prefix and removes it again:
# silently for the current user and for all users; the files, the Start-menu shortcut and the
# Add/Remove Programs entry; the program started through its shortcut until its window shows
# (Wine's X11 driver on Xvfb, nothing on Wine's path); the silent uninstaller.
#   tests/windows/installer-under-wine.sh SETUP_EXE PACKAGE_DIR WORK_DIR
# PACKAGE_DIR holds the files the installer was made from; WORK_DIR is emptied first.
# Wine's output goes to files under WORK_DIR, never into a pipe.
set -euo pipefail
source "$(dirname "$0")/../../scripts/wine-env.sh"
source "$(dirname "$0")/../../scripts/xvfb.sh"
setup=$(realpath "$1")
package=$(realpath "$2")
work=$3
version=$(basename "$setup")
version=${version#prechodovka-}
version=${version%-windows-x64-setup.exe}

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")

trap 'wine_end; xvfb_stop' EXIT
xvfb_start 1024x768x24
# The program runs as installed: only its own folder, and Qt's windows platform.
wine_session "$work/wine-prefix" "$work"

status=0
fail() {
    echo "installer: $*"
    status=1
}

key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Prechodovka'
shortcut_name='Přechodovka.lnk'
title='Měření přechodového děje'

unix_path() {
    local path=${1#[Cc]:\\}
    echo "$WINEPREFIX/drive_c/${path//\\//}"
}

# A value as `reg export` writes it.
reg_line() {
    local value=${2//\\/\\\\}
    echo "\"$1\"=\"${value//\"/\\\"}\""
}

# Waits until every Windows process of the prefix has ended, and ends them after a minute.
wait_wine() {
    timeout 60 wineserver -w || { fail "Windows processes still running after a minute"; wine_stop; }
}

# Runs a Windows program and waits for every process it started: the uninstaller goes on in a
# copy of itself.
run_wine() {
    local log=$1 rc=0
    shift
    timeout 120 wine "$@" >"$log" 2>&1 || rc=$?
    wait_wine
    return "$rc"
}

visible_window() {
    xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1 || true
}

wine cmd /c 'echo %LOCALAPPDATA%& echo %APPDATA%& echo %ProgramFiles%& echo %ProgramData%' \
    >"$work/folders.txt" 2>&1
mapfile -t folders < <(tr -d '\r' <"$work/folders.txt")
user_dir="${folders[0]}\\Programs\\Prechodovka"
user_menu="${folders[1]}\\Microsoft\\Windows\\Start Menu\\Programs"
machine_dir="${folders[2]}\\Prechodovka"
machine_menu="${folders[3]}\\Microsoft\\Windows\\Start Menu\\Programs"

# Qt 6 needs Windows 10; Wine 8 calls itself Windows 7 in a new prefix unless told otherwise.
wine winecfg -v win7 >"$work/winecfg.log" 2>&1
rc=0
run_wine "$work/setup-win7.log" "$setup" /S || rc=$?
# ERROR_OLD_WIN_VERSION (1150); Wine's exit status keeps its low byte.
[[ $rc -eq $((1150 % 256)) ]] || fail "on Windows 7 the installer exited with $rc, not 1150 mod 256"
[[ ! -e "$(unix_path "$user_dir")" ]] || fail "installed on Windows 7"
wine winecfg -v win10 >>"$work/winecfg.log" 2>&1

mapfile -t packaged < <(cd "$package" && find . -type f -printf '%P\n' | LC_ALL=C sort)

# An install in DIR, its shortcut in MENU, its entry under HIVE and none under OTHER_HIVE.
check_installed() {
    local dir=$1 menu=$2 hive=$3 other_hive=$4 file other
    local unix_dir
    unix_dir=$(unix_path "$dir")
    for file in "${packaged[@]}"; do
        cmp -s "$package/$file" "$unix_dir/$file" || fail "$dir\\$file is missing or differs from the package"
    done
    if ! diff <(printf '%s\n' "${packaged[@]}" prechodovka.ico uninstall.exe | LC_ALL=C sort) \
        <(cd "$unix_dir" && find . -type f -printf '%P\n' | LC_ALL=C sort) >"$work/files.diff"; then
        fail "files in $dir other than the package, the icon and the uninstaller:"
        cat "$work/files.diff"
    fi
    # Explorer, the title bar and the taskbar show the icon inside the program.
    wrestool -l --type=group_icon "$unix_dir/prechodovka.exe" >"$work/resources.txt" 2>&1
    grep -q -- "--name='IDI_ICON1'" "$work/resources.txt" || fail "$dir\\prechodovka.exe carries no icon"
    [[ -f "$(unix_path "$menu")/$shortcut_name" ]] || fail "no shortcut $menu\\$shortcut_name"
    for other in "$user_menu" "$machine_menu"; do
        [[ "$other" == "$menu" || ! -e "$(unix_path "$other")/$shortcut_name" ]] ||
            fail "a shortcut in $other too"
    done

    if ! wine reg export "$hive\\$key" "$(windows_path "$work/entry.reg")" /y >"$work/reg.log" 2>&1; then
        fail "no entry $hive\\$key"
        return
    fi
    iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' >"$work/entry.txt"
    local line
    for line in "$(reg_line DisplayName 'Přechodovka')" \
        "$(reg_line DisplayVersion "$version")" \
        "$(reg_line DisplayIcon "$dir\\prechodovka.ico")" \
        "$(reg_line InstallLocation "$dir")" \
        "$(reg_line UninstallString "\"$dir\\uninstall.exe\"")" \
        "$(reg_line QuietUninstallString "\"$dir\\uninstall.exe\" /S")" \
        '"NoModify"=dword:00000001' '"NoRepair"=dword:00000001'; do
        grep -qFx "$line" "$work/entry.txt" || fail "$hive entry lacks $line"
    done
    grep -qE '^"Publisher"=".+"$' "$work/entry.txt" || fail "$hive entry has no Publisher"
    # In KiB, as Add/Remove Programs reads it.
    local estimated bytes
    estimated=$(sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p' "$work/entry.txt")
    bytes=$(find "$unix_dir" -type f -printf "%s\n" | awk "{ s += \$1 } END { print s }")
    if [[ -z "$estimated" ]] || (( $((16#$estimated)) * 1024 < bytes * 99 / 100 ||
        $((16#$estimated)) * 1024 > bytes * 101 / 100 )); then
        fail "EstimatedSize ${estimated:-missing} (hex KiB) for $bytes bytes installed"
    fi
    if wine reg query "$other_hive\\$key" >"$work/reg.log" 2>&1; then
        fail "an entry under $other_hive too"
    fi
}

# Runs the entry's QuietUninstallString, as a deployment tool would.
uninstall() {
    local hive=$1 quiet exe
    quiet=$(sed -n 's/^"QuietUninstallString"="\(.*\)"$/\1/p' "$work/entry.txt")
    quiet=${quiet//\\\\/\\}
    quiet=${quiet//\\\"/\"}
    exe=${quiet#\"}
    exe=${exe%%\"*}
    [[ "$quiet" == "\"$exe\" /S" ]] || { fail "QuietUninstallString under $hive: '$quiet'"; return; }
    run_wine "$work/uninstall-$hive.log" "$exe" /S || fail "the uninstaller under $hive failed"
}

check_removed() {
    local dir=$1 menu=$2 hive=$3 file
    for file in "${packaged[@]}" prechodovka.ico uninstall.exe; do
        [[ ! -e "$(unix_path "$dir")/$file" ]] || fail "$dir\\$file is left after removal"
    done
    [[ ! -e "$(unix_path "$menu")/$shortcut_name" ]] || fail "the shortcut is left in $menu"
    if wine reg query "$hive\\$key" >"$work/reg.log" 2>&1; then
        fail "the entry under $hive is left"
    fi
}

# For the current user, by default.
run_wine "$work/setup-user.log" "$setup" /S || fail "the silent install for the current user failed"
check_installed "$user_dir" "$user_menu" HKCU HKLM

# The shortcut starts the installed program; its process is that file, its window shows.
# By its C: path: Wine does not start a shortcut named through Z:.
wine start "$user_menu\\$shortcut_name" >"$work/start.log" 2>&1 || fail "starting the shortcut failed: $(cat "$work/start.log")"
window=
for _ in $(seq 300); do
    window=$(visible_window)
    [[ -n "$window" ]] && break
    sleep 0.1
done
if [[ -z "$window" ]]; then
    fail "no window '$title' within 30 s of starting the shortcut"
else
    pid=$(xdotool getwindowpid "$window")
    image=$(tr '\0' '\n' <"/proc/$pid/cmdline" | head -n1)
    [[ "${image,,}" == "${user_dir,,}\\prechodovka.exe" ]] || fail "the shortcut started '$image'"
    echo "installer: the shortcut started $image, window '$title' shown"
    # A console program would have Windows open a console beside it.
    for other in $(xdotool search --onlyvisible --name . 2>/dev/null || true); do
        name=$(xdotool getwindowname "$other" 2>/dev/null || true)
        [[ "$other" == "$window" || -z "$name" ]] || fail "another window shows beside it: '$name'"
    done
    # WM_CLOSE to its windows, as when the user closes it.
    wine taskkill /im prechodovka.exe >"$work/taskkill.log" 2>&1 || true
    for _ in $(seq 100); do
        [[ -z "$(visible_window)" ]] && break
        sleep 0.1
    done
    [[ -z "$(visible_window)" ]] || fail "the window stayed after WM_CLOSE"
fi
wait_wine

uninstall HKCU
check_removed "$user_dir" "$user_menu" HKCU
[[ ! -e "$(unix_path "$user_dir")" ]] || fail "$user_dir is left after removal"

# For all users; a file of the user's in the folder survives the removal, and so the folder.
run_wine "$work/setup-machine.log" "$setup" /S /AllUsers || fail "the silent install for all users failed"
check_installed "$machine_dir" "$machine_menu" HKLM HKCU
echo "the user's own notes" >"$(unix_path "$machine_dir")/notes.txt"
uninstall HKLM
check_removed "$machine_dir" "$machine_menu" HKLM
[[ -f "$(unix_path "$machine_dir")/notes.txt" ]] || fail "the uninstaller removed a file it did not install"

if [[ $status -eq 0 ]]; then
    echo "installer: installed and removed for the current user and for all users; refused on Windows 7"
fi
exit "$status"
