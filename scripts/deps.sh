#!/usr/bin/env bash
# Installs the Debian packages Velarix needs to build, run and test (only those missing).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libqt6svg6 qt6-qpa-plugins libgl-dev
  qcoro-qt6-dev qtkeychain-qt6-dev
  libsqlite3-dev libicu-dev
  libx11-dev libxtst-dev libxi-dev x11proto-dev libxcb1-dev libxcb-xfixes0-dev
  libbenchmark-dev
  tar xz-utils desktop-file-utils openssl locales
  xvfb xauth xdotool x11-utils x11-xkb-utils x11-xserver-utils dbus dbus-x11 at-spi2-core libatspi2.0-dev gnome-keyring trayer
  # A desktop's window manager, for the tests of what the user does through one.
  openbox
  # Light terminal emulators the X11 tests run for real: with and without a copy keystroke.
  xterm rxvt-unicode stterm
  # Fonts for every interface language: Latin and Cyrillic come with DejaVu, Devanagari (Hindi)
  # with fonts-noto-core, Simplified Chinese with fonts-noto-cjk; without them the screenshots
  # draw boxes.
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A C locale with a decimal comma, for the tests that read numbers whatever the locale says.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  if grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen
fi
