# Package sets, sourced by the scripts that build.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation2)
TEST_PACKAGES=(libgtest-dev)
