#!/usr/bin/env bash
# Takes docs/port-list.png: the real window under Xvfb with its port list opened, on a made-up
# machine with two on-board UARTs, a USB-serial adapter and an Arduino, laid out in a
# temporary sysfs and /dev as Linux lays them out. BUILD_DIR picks the build (build-release).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
source scripts/xvfb.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" xvfb

build=${BUILD_DIR:-build-release}
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPRECHODOVKA_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target prechodovka-screenshot

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
sys=$root/sys
mkdir -p "$sys/class/tty" "$root/dev"

# terminal NAME DIRECTORY [DEVICE-LINK]: its directory under /sys/devices, its class link,
# the link to the hardware it belongs to, and its node.
terminal() {
    mkdir -p "$sys/devices/$2"
    [[ -n ${3:-} ]] && ln -s "$3" "$sys/devices/$2/device"
    ln -s "../../devices/$2" "$sys/class/tty/$1"
    touch "$root/dev/$1"
}
# usb PORT PRODUCT MANUFACTURER SERIAL: a USB device with its attributes; prints its interface.
usb() {
    local device=pci0000:00/0000:00:14.0/usb1/$1
    mkdir -p "$sys/devices/$device"
    echo 0403 >"$sys/devices/$device/idVendor"
    echo "$2" >"$sys/devices/$device/product"
    echo "$3" >"$sys/devices/$device/manufacturer"
    echo "$4" >"$sys/devices/$device/serial"
    echo "$device/$1:1.0"
}

terminal tty0 virtual/tty/tty0
terminal ttyS0 platform/serial8250/tty/ttyS0 ../../../serial8250
terminal ttyS1 platform/serial8250/tty/ttyS1 ../../../serial8250
interface=$(usb 1-2 "FT232R USB UART" FTDI A50285BI)
terminal ttyUSB0 "$interface/ttyUSB0/tty/ttyUSB0" ../../../ttyUSB0
interface=$(usb 1-3 "Arduino Uno" "Arduino (www.arduino.cc)" 85736323838351F0E1A1)
terminal ttyACM0 "$interface/tty/ttyACM0" "../../../1-3:1.0"

mkdir -p docs
xvfb_run 1024x768x24 "$build/tools/screenshot/prechodovka-screenshot" --port-list docs/port-list.png "$sys" "$root/dev"
echo "wrote docs/port-list.png"
