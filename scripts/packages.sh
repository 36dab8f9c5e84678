# Package sets, sourced by the scripts that build.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation2)
# clang and its runtimes (libFuzzer among them, only recommended by clang) for the fuzz target.
TEST_PACKAGES=(libgtest-dev clang libclang-rt-14-dev)
