#!/usr/bin/env bash
# The Windows build of Přechodovka, made on Debian 12 with mingw-w64 and tested under Wine.
#   scripts/windows.sh qt        builds Qt for Windows once, into a cache outside the clone
#   scripts/windows.sh nlopt     builds NLopt for Windows once, into the same cache
#   scripts/windows.sh build     builds prechodovka.exe and the Windows test executables
#   scripts/windows.sh package   writes build-windows/prechodovka-windows-x64.zip
#   scripts/windows.sh installer writes dist/prechodovka-VERSION-windows-x64-setup.exe (NSIS)
#                                and the package beside it as dist/prechodovka-VERSION-windows-x64.zip
#   scripts/windows.sh test      runs the Windows tests and the installer's under Wine
#   scripts/windows.sh configure DIR [CMAKE OPTIONS]   a Windows build folder of one's own
#   scripts/windows.sh qt-prefix prints where Qt for Windows is installed
# Verbs run the ones they need first (test makes the installer, which packages the build, which
# needs qt and nlopt).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/packages.sh
source scripts/project-version.sh

toolchain=$root/cmake/mingw-w64-x86_64.cmake
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/prechodovka
qt_version=6.4.2
qt_debian_version=6.4.2+dfsg-10
qt_prefix=$cache_root/qt-$qt_version-mingw
build_dir=$root/build-windows
nlopt_version=2.7.1
nlopt_debian_version=2.7.1-5
nlopt_prefix=$cache_root/nlopt-$nlopt_version-mingw

# Qt base for Windows from Debian's own source package, holding only what the program and its
# tests link: Core, Gui, Widgets and Test, the windows and offscreen platforms (the tests run
# offscreen under Wine; Qt builds its small minimal platform whatever the options) and the
# Vista style. Optimised for size, below the program's own -O3, which is also the quicker
# build. wintab is not in Debian's +dfsg source, so tablet events go;
# direct2d stays on because the windows platform's font database depends on it, while its
# Direct 2D 1.1 platform plugin goes. OpenGL goes by its input: switching the feature off alone
# leaves dynamic OpenGL on, and the windows platform plugin does not build that way. The widgets,
# dialogs and formats below are ones the program does not use.
QT_CONFIGURE=(
    -DCMAKE_BUILD_TYPE=Release
    -DFEATURE_optimize_size=ON
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DINPUT_opengl=no
    -DFEATURE_opengl=OFF
    -DFEATURE_opengl_dynamic=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_direct2d1_1=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_ico=OFF
    -DFEATURE_movie=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_sessionmanager=OFF
    -DFEATURE_sharedmemory=OFF
    -DFEATURE_systemsemaphore=OFF
    -DFEATURE_undocommand=OFF
    -DFEATURE_undostack=OFF
    -DFEATURE_undogroup=OFF
    -DFEATURE_undoview=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_graphicseffect=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_fontcombobox=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_columnview=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_systemtrayicon=OFF
    -DFEATURE_freetype=ON
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_png=OFF
)

qt_recipe() {
    {
        echo "$qt_debian_version"
        printf '%s\n' "${QT_CONFIGURE[@]}"
        cat "$toolchain"
        dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix qt6-base-dev
    } | sha256sum | cut -c1-16
}

# The deb-src line for Debian's main archive as this machine's own apt sources name it: the
# same URI, release and keyring, so that a local mirror is used and none is written here.
deb_src_entry() {
    local codename entry uri sources_entry file stanza signed_by=""
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    entry=$(apt-get indextargets --format '$(REPO_URI) $(SOURCESENTRY)' \
        "Identifier: Packages" "Codename: $codename" "Component: main" "Origin: Debian" | head -n1)
    if [[ -z "$entry" ]]; then
        echo "windows.sh: no apt source for Debian $codename main on this machine (apt-get update?)" >&2
        return 1
    fi
    read -r uri sources_entry <<<"$entry"
    file=${sources_entry%:*}
    stanza=${sources_entry##*:}
    if [[ "$file" == *.sources ]]; then
        # deb822: the entry's number counts its stanzas.
        signed_by=$(awk -v n="$stanza" 'BEGIN { RS = "" } NR == n {
            if (match($0, /(^|\n)Signed-By:[ \t]*[^ \t\n]+/)) { s = substr($0, RSTART, RLENGTH); sub(/.*:[ \t]*/, "", s); print s } }' "$file")
    else
        # One-line format: the entry's number is its line.
        signed_by=$(sed -n "${stanza}p" "$file" | sed -n 's/.*signed-by=\([^] ]*\).*/\1/p')
    fi
    if [[ -n "$signed_by" && -f "$signed_by" ]]; then
        echo "deb-src [signed-by=$signed_by] $uri $codename main"
    else
        echo "deb-src $uri $codename main"
    fi
}

# Debian's source package NAME=VERSION unpacked into WORK/src, once: an interrupted build of the
# same recipe goes on where it stopped.
debian_source() {
    local name=$1 version=$2 work=$3
    [[ -f "$work/src/CMakeLists.txt" ]] && return 0
    rm -rf "$work"
    mkdir -p "$work/lists/partial"
    # A private source list: the machine's apt configuration stays as it is. apt checks the
    # files against the signed release index.
    deb_src_entry >"$work/sources.list"
    local apt_options=(-o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
                       -o Dir::State::Lists="$work/lists")
    apt-get "${apt_options[@]}" update -qq
    (cd "$work" && apt-get "${apt_options[@]}" source --download-only "$name=$version" -qq)
    dpkg-source -x "$work/${name}_${version#*:}.dsc" "$work/src.partial" >/dev/null
    mv "$work/src.partial" "$work/src"
}

verb_qt() {
    scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
    local recipe
    recipe=$(qt_recipe)
    if [[ -f "$qt_prefix/.recipe" && "$(cat "$qt_prefix/.recipe")" == "$recipe" ]]; then
        return 0
    fi
    echo "Building Qt $qt_version for Windows once (about 25 min on 2 cores) into $qt_prefix" >&2
    # An interrupted build of the same recipe goes on where it stopped.
    local work=$cache_root/qt-work-$recipe
    debian_source qt6-base "$qt_debian_version" "$work"

    local staging=$qt_prefix.staging
    rm -rf "$staging"
    cmake -S "$work/src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$staging" "${QT_CONFIGURE[@]}" \
        >"$work/configure.log"
    cmake --build "$work/build" -j2 >"$work/build.log" &
    local build=$! status=0
    # Ninja's "[done/all]" lines tell how far the long build is; say so every half minute.
    while kill -0 "$build" 2>/dev/null; do
        for _ in $(seq 30); do kill -0 "$build" 2>/dev/null && sleep 1; done
        grep -o '^\[[0-9]*/[0-9]*\]' "$work/build.log" | tail -n1 | tr -d '[]' |
            awk -F/ '$2 > 0 { printf "Qt for Windows: %d of %d steps (%d %%)\n", $1, $2, 100 * $1 / $2 }' >&2
    done
    wait "$build" || status=$?
    if [[ $status -ne 0 ]]; then
        tail -40 "$work/build.log" >&2
        exit 1
    fi
    cmake --install "$work/build" >/dev/null
    echo "$recipe" >"$staging/.recipe"
    # Only a finished install replaces the cache.
    rm -rf "$qt_prefix"
    mv "$staging" "$qt_prefix"
    rm -rf "$work"
}

# NLopt for the target-Ms design, from Debian's own source package as Qt is: its C library (the C++
# algorithms in it too, as Debian's libnlopt-cxx has them), static so that the package gains no DLL,
# without the language bindings and their generators.
NLOPT_CONFIGURE=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DNLOPT_CXX=ON
    -DNLOPT_FORTRAN=OFF
    -DNLOPT_PYTHON=OFF
    -DNLOPT_OCTAVE=OFF
    -DNLOPT_MATLAB=OFF
    -DNLOPT_GUILE=OFF
    -DNLOPT_SWIG=OFF
    -DNLOPT_TESTS=OFF
)

nlopt_recipe() {
    {
        echo "$nlopt_debian_version"
        printf '%s\n' "${NLOPT_CONFIGURE[@]}"
        cat "$toolchain"
        dpkg-query -W -f='${Version}\n' g++-mingw-w64-x86-64-posix
    } | sha256sum | cut -c1-16
}

verb_nlopt() {
    scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
    local recipe
    recipe=$(nlopt_recipe)
    if [[ -f "$nlopt_prefix/.recipe" && "$(cat "$nlopt_prefix/.recipe")" == "$recipe" ]]; then
        return 0
    fi
    echo "Building NLopt $nlopt_version for Windows once (about a minute) into $nlopt_prefix" >&2
    local work=$cache_root/nlopt-work-$recipe staging=$nlopt_prefix.staging
    debian_source nlopt "$nlopt_debian_version" "$work"
    rm -rf "$staging" "$work/build"
    cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$staging" "${NLOPT_CONFIGURE[@]}" >"$work/configure.log" 2>&1 || {
        tail -40 "$work/configure.log" >&2
        exit 1
    }
    cmake --build "$work/build" -j2 >"$work/build.log" 2>&1 || {
        tail -40 "$work/build.log" >&2
        exit 1
    }
    cmake --install "$work/build" >/dev/null
    echo "$recipe" >"$staging/.recipe"
    # Only a finished install replaces the cache.
    rm -rf "$nlopt_prefix"
    mv "$staging" "$nlopt_prefix"
    rm -rf "$work"
}

# A Windows build folder of this project, with more CMake options if given.
verb_configure() {
    verb_qt
    verb_nlopt
    local dir=$1
    shift
    # Qt's toolchain file puts its prefix among the cross-build's roots and loads ours.
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DNLopt_DIR="$nlopt_prefix/lib/cmake/nlopt" "$@" >/dev/null
}

verb_build() {
    # Warning-free on both sides, and kept so: a warning fails the build.
    verb_configure "$build_dir" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    cmake --build "$build_dir" -j2
    # The simulator the tests talk to stays a Linux program.
    cmake -S . -B "$build_dir/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRECHODOVKA_TESTS=OFF \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
    cmake --build "$build_dir/linux" -j2 --target motor-sim
}

# What a Windows PC lacks to run the program: Qt, its platform and style plugins, and the
# MinGW runtime.
verb_package() {
    verb_build
    local stage=$build_dir/package/prechodovka
    rm -rf "$build_dir/package"
    mkdir -p "$stage/platforms" "$stage/styles"
    # Qt puts executables beside each other at the top of the build, where the DLLs would go.
    cp "$build_dir/prechodovka.exe" "$build_dir/prechodovka-cli.exe" "$stage/"
    cp "$qt_prefix"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
    cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
    cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
    local dll
    for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        cp "$(x86_64-w64-mingw32-g++-posix -print-file-name=$dll)" "$stage/"
    done
    # Debug symbols are of no use on the operator's PC and make up most of the size.
    find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
    rm -f "$build_dir/prechodovka-windows-x64.zip"
    (cd "$build_dir/package" && zip -qr9 "$build_dir/prechodovka-windows-x64.zip" prechodovka)
    echo "wrote $build_dir/prechodovka-windows-x64.zip"
}

# The installer and the zip, named with the project's version, into dist/.
verb_installer() {
    verb_package
    local version work=$build_dir/installer
    version=$(project_version)
    # Windows's version resource wants four numbers.
    local numbers=$version
    while [[ "$numbers" =~ ^[0-9]+(\.[0-9]+){0,2}$ ]]; do numbers+=.0; done
    rm -rf "$work"
    mkdir -p "$work" dist
    packaging/windows/file-lists.sh "$build_dir/package/prechodovka" >"$work/files.nsh"
    # The icon the build put into the executable, also for the shortcut and the uninstall entry.
    cp "$build_dir/app/prechodovka.ico" "$work/prechodovka.ico"
    local setup=$root/dist/prechodovka-$version-windows-x64-setup.exe
    local zip=$root/dist/prechodovka-$version-windows-x64.zip
    makensis -V2 -WX -INPUTCHARSET UTF8 -DVERSION="$version" -DVERSION4="$numbers" \
        -DFILES="$work/files.nsh" -DICON="$work/prechodovka.ico" -DOUTFILE="$setup" \
        packaging/windows/prechodovka.nsi \
        >"$work/makensis.log" 2>&1 || {
        cat "$work/makensis.log" >&2
        exit 1
    }
    cp "$build_dir/prechodovka-windows-x64.zip" "$zip"
    echo "wrote $setup and $zip"
}

verb_test() {
    verb_installer
    tests/windows/run-under-wine.sh "$build_dir" "$qt_prefix" "$build_dir/linux/tools/motor-sim/motor-sim"
    local version
    version=$(project_version)
    tests/windows/installer-under-wine.sh "$root/dist/prechodovka-$version-windows-x64-setup.exe" \
        "$build_dir/package/prechodovka" "$build_dir/installer-test"
}

case "${1:-}" in
    qt) verb_qt ;;
    nlopt) verb_nlopt ;;
    qt-prefix) echo "$qt_prefix" ;;
    configure) shift; verb_configure "$@" ;;
    build) verb_build ;;
    package) verb_package ;;
    installer) verb_installer ;;
    test) verb_test ;;
    *)
        sed -n '2,13p' "$0" >&2
        exit 2
        ;;
esac
