#!/usr/bin/env bash
# Builds the packages of Přechodovka this machine can make and writes them into dist/:
#   scripts/package.sh       the Debian package, then the Windows installer and zip
#   scripts/package.sh deb   the Debian package only: dist/prechodovka_VERSION_amd64.deb
# The version is project()'s in CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"

what=${1:-all}
[[ $what == all || $what == deb ]] || { echo "usage: $0 [deb]" >&2; exit 2; }

# Debian's hardening and optimisation flags, as a Debian build of the package would use them.
# CMake reads no CPPFLAGS, so they go in with the compiler flags. The binaries are stripped as
# they are installed, so no debug information is made for them (-g0 after Debian's -g).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
build=build-package/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRECHODOVKA_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -g0" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j2
rm -rf "$build/cpack"
cpack --config "$build/CPackConfig.cmake" -B "$build/cpack" >/dev/null
mkdir -p dist
cp "$build"/cpack/prechodovka_*_amd64.deb dist/
echo "wrote dist/$(basename "$build"/cpack/prechodovka_*_amd64.deb)"

[[ $what == all ]] || exit 0
# The Windows installer and zip: windows.sh writes them into dist/ too.
scripts/windows.sh installer
