#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# With --bench also the programs the benchmarks (build/bench/) compare with;
# with --screenshots the window manager and tools scripts/screenshots.sh uses;
# with --remote-examples what the examples of docs/remote-control.md use.
# Idempotent: when everything is there it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config git
  # the 32-bit client libraries, and an emulator for their 32-bit test
  # programs where the kernel does not run 32-bit code
  g++-multilib qemu-user
  qtbase5-dev qtbase5-dev-tools libqt5websockets5-dev libqt5serialport5-dev
  libqt5svg5-dev qttools5-dev qttools5-dev-tools libqt5opengl5-dev libqt5x11extras5-dev
  libspdlog-dev libfmt-dev
  libzint-dev libtiff-dev liblcms2-dev libopencv-dev libjpeg-dev
  libtinyxml-dev libgs-dev libgs-common ghostscript
  libfreexl-dev libquazip5-dev zlib1g-dev libpng-dev qt5-image-formats-plugins
  libgtest-dev libgmock-dev googletest
  iproute2 xvfb xauth socat
  # the DHCP client the network settings run for an adapter set to DHCP
  isc-dhcp-client
  # the PCI ID list, which names the network cards the network settings offer
  pci.ids
  # Chinese glyphs for the texts of the program and the tools
  fonts-wqy-microhei
)
if [ "${1:-}" = "--bench" ]; then
  PACKAGES+=(imagemagick socat zint libtiff-tools)
fi
if [ "${1:-}" = "--screenshots" ]; then
  PACKAGES+=(openbox xdotool imagemagick)
fi
if [ "${1:-}" = "--remote-examples" ]; then
  PACKAGES+=(python3 python3-websockets socat)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
