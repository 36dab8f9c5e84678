#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh wrote: lintian, the desktop entry and the
# metainfo through their validators, the files it holds, and the installed program itself,
# unpacked into a scratch root and started on the system's Qt until its first frame.
#   tests/package/check-deb.sh [DEB]    default: dist/prechodovka_VERSION_amd64.deb, with
#                                       VERSION from project() in CMakeLists.txt
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/project-version.sh
mapfile -t icon_sizes <packaging/linux/icons/sizes

version=$(project_version)
deb=${1:-dist/prechodovka_${version}_amd64.deb}
app_id=org.example.prechodovka
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

[[ -n $version && -f $deb ]] || { echo "FAIL: no package $deb (version '$version')" >&2; exit 1; }
echo "checking $deb"

# The control fields: the project's version, and dependencies that dpkg-shlibdeps found (Svg
# for saving the chart as SVG: the build leaves it out quietly where Qt Svg is missing; NLopt for
# the target-Ms design).
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version $(dpkg-deb -f "$deb" Version), project $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libnlopt0; do
    [[ ",$depends," == *", $library ("* || ",$depends," == *",$library ("* ]] || fail "Depends lacks $library: $depends"
done

# Qt's Czech for its dialogs comes from the system, as the liberation fonts do.
recommends=$(dpkg-deb -f "$deb" Recommends)
for package in fonts-liberation2 qt6-translations-l10n; do
    [[ ",$recommends," == *", $package,"* || ",$recommends," == *",$package,"* ]] \
        || fail "Recommends lacks $package: $recommends"
done

lintian --fail-on error,warning --display-info "$deb" || fail "lintian"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

# Exactly these files: the programs and their desktop integration, nothing from tests or bench.
expected=(
    usr/bin/motor-sim
    usr/bin/prechodovka
    usr/bin/prechodovka-cli
    usr/share/applications/$app_id.desktop
    usr/share/doc/prechodovka/changelog.gz
    usr/share/doc/prechodovka/copyright
    usr/share/icons/hicolor/scalable/apps/$app_id.svg
    usr/share/man/man1/motor-sim.1.gz
    usr/share/man/man1/prechodovka.1.gz
    usr/share/man/man1/prechodovka-cli.1.gz
    usr/share/metainfo/$app_id.metainfo.xml
)
for size in "${icon_sizes[@]}"; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) \
    || fail "file list differs from the expected one (< expected, > packaged)"

desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
# The tree as installed: the metainfo's launchable names a desktop entry that is there.
appstreamcli validate-tree --no-net --pedantic "$root" || fail "appstreamcli validate-tree"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" \
    || fail "metainfo has no release entry for $version"
zcat "$root/usr/share/doc/prechodovka/changelog.gz" | head -1 | grep -qF "prechodovka ($version)" \
    || fail "changelog does not start with $version"

# Each PNG is as large as its folder says: width and height from the IHDR chunk.
for size in "${icon_sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    read -r width height < <(od -An -tu4 --endian=big -j16 -N8 "$png") || true
    [[ "$width $height" == "$size $size" ]] || fail "$png is ${width}x$height"
done

# The programs run from the scratch root with the system's libraries.
for program in prechodovka prechodovka-cli motor-sim; do
    missing=$(ldd "$root/usr/bin/$program" | grep 'not found' || true)
    [[ -z $missing ]] || fail "$program: unresolved libraries: $missing"
done
[[ $("$root/usr/bin/motor-sim" --version) == "motor-sim (Přechodovka) $version" ]] \
    || fail "motor-sim --version says '$("$root/usr/bin/motor-sim" --version)'"
# Answered on the terminal, without a display.
[[ $(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/prechodovka" --version) \
    == "prechodovka $version" ]] || fail "prechodovka --version without a display did not say 'prechodovka $version'"

# The command line needs no display at all, and refuses a bad one with status 2.
[[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/prechodovka-cli" --version) == "prechodovka-cli $version" ]] \
    || fail "prechodovka-cli --version did not say 'prechodovka-cli $version'"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/prechodovka-cli" measure 2>/dev/null || status=$?
[[ $status -eq 2 ]] || fail "prechodovka-cli measure without a port exited with $status, not 2"

log=$root/prechodovka.log
status=0
QT_QPA_PLATFORM=offscreen PRECHODOVKA_QUIT_AFTER_FIRST_FRAME=1 \
    timeout 60 "$root/usr/bin/prechodovka" 2>"$log" || status=$?
if [[ $status -ne 0 ]] || ! grep -q '^prechodovka: first frame painted' "$log"; then
    cat "$log" >&2
    fail "installed prechodovka did not paint its first frame (exit status $status)"
fi

if [[ $failures -ne 0 ]]; then
    echo "package check: $failures failure(s)" >&2
    exit 1
fi
echo "package check: $deb passed"
