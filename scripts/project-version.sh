# shellcheck shell=bash
# Sourced, not run: the project's version for the scripts that name packages by it.
#   project_version    prints the VERSION of project() in CMakeLists.txt, the one CMake gives
#                      the build; fails with a line on stderr when there is none to read
project_version() {
    local top version
    top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/CMakeLists.txt
    version=$(sed -n 's/^project([^)]*[[:space:]]VERSION[[:space:]]\+\([^[:space:])]*\).*/\1/p' "$top" | head -n1)
    if [[ ! "$version" =~ ^[0-9]+(\.[0-9]+){0,3}$ ]]; then
        echo "no usable version in project() of $top: '$version'" >&2
        return 1
    fi
    echo "$version"
}
