# Package sets, sourced by the scripts that build.
# lupdate and lrelease (qt6-l10n-tools) with their CMake package (qt6-tools-dev) compile the
# translations; qt6-translations-l10n has Qt's own Czech, compiled in beside them.
# Eigen (libeigen3-dev, headers only) for the identification's least-squares fits; NLopt
# (libnlopt-cxx-dev) for the target-Ms design's constrained optimisation.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-svg-dev libgl-dev libeigen3-dev libnlopt-cxx-dev fonts-dejavu-core fonts-liberation2
                qt6-l10n-tools qt6-tools-dev qt6-translations-l10n)
# clang and its runtimes (libFuzzer among them, only recommended by clang) for the fuzz target;
# Xvfb and xdotool for the test of the scripts' Xvfb helper; openbox (and xprop, to see it up) for
# the window's place under a window manager; python3-jsonschema validates the command line's JSON
# against its published schema.
TEST_PACKAGES=(libgtest-dev clang libclang-rt-14-dev xvfb xdotool openbox x11-utils python3-jsonschema)
# The Windows build: the mingw-w64 cross compiler, Wine to run and test it, the tools that
# fetch and unpack Debian's Qt source, zip for the package, icotool for the program's icon,
# NSIS for the installer, and Xvfb and xdotool to see the installed program's window.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 googletest dpkg-dev xz-utils zip unzip nsis icoutils
                  xvfb xdotool)
# The Debian package (dpkg-dev for dpkg-shlibdeps and dpkg-buildflags, file for CPack) and its
# checks (lintian, desktop-file-validate, appstreamcli).
PACKAGING_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream)
