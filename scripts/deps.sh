#!/usr/bin/env bash
# Installs every Debian package that building Trovex, its tests, its benchmarks
# and the Windows sample program need. Safe to run again: packages already
# present are left alone and apt-get is only called when something is missing.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config file git
  # libraries
  qt6-base-dev libjpeg62-turbo-dev libpng-dev libssl-dev
  # clips and sounds: FFmpeg's libraries, MIDI through fluidsynth and a
  # General MIDI soundfont, audio output; the ffmpeg tool makes test clips
  # and is the media benchmark's peer
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libfluidsynth-dev timgm6mb-soundfont qt6-multimedia-dev ffmpeg
  # tests, fuzzing, benchmarks
  libgtest-dev libgmock-dev clang libclang-rt-14-dev
  imagemagick icoutils 7zip xvfb xauth bc time fdupes
  # the update check's test server (a self-signed certificate for https)
  openssl
  # installing and packaging: validators, dpkg-shlibdeps; GNU parallel for the
  # shared-out grab
  desktop-file-utils appstream dpkg-dev parallel
  # fonts the dialog re-creation asks for by name (metric-compatible stand-ins)
  fonts-dejavu-core fonts-liberation2 fonts-wine
  # real Windows executables used as test input
  python3-distlib python3-setuptools nsis
  # the Windows sample program
  g++-mingw-w64-i686-win32 binutils-mingw-w64-i686
  # a real news server for the newsgroup tests (a private instance per test)
  inn2
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
if ! $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  # INN's package setup stops when the host name has no domain (a container's
  # often has none): name one in its configuration and finish the setup.
  innconf=/etc/news/inn.conf
  if [ -f "$innconf" ] && ! grep -q '^domain:' "$innconf"; then
    $SUDO sed -i 's/^#domain:.*/domain:                      localdomain/' "$innconf"
    grep -q '^domain:' "$innconf" || echo 'domain:                      localdomain' | $SUDO tee -a "$innconf" >/dev/null
    $SUDO dpkg --configure -a >/dev/null
  else
    exit 1
  fi
fi
