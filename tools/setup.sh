#!/usr/bin/env bash
# Installs every Debian package the game, its tools and its tests need.
# Idempotent: installs only what is missing, and runs apt-get update at most once.
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config git
  # compiler cache: rebuilds after a merge or in a second checkout reuse earlier compiles
  ccache
  # the test script's source checks: the include graph, the formatting
  python3 clang-format
  # platform: window, input, rendering, audio, images, text
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libpng-dev
  fonts-dejavu-core fonts-droid-fallback fonts-nanum fonts-noto-cjk
  # desktop reminders through the freedesktop notification service
  libnotify-dev
  # storage and data
  libsqlite3-dev libpugixml-dev nlohmann-json3-dev
  # Unicode text case for localized names
  libicu-dev
  # logging and formatting
  libspdlog-dev libfmt-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev
  # OGG decoding and encoding (the sound tool, music decoding; also pulled in by the SDL2_mixer headers)
  libvorbis-dev
  # the sound tool's music renderer and its General MIDI instrument bank
  libfluidsynth-dev timgm6mb-soundfont
  # level building tool
  librsvg2-dev libcairo2-dev librsvg2-bin libzstd-dev
  # fuzzing the loaders (tools/fuzz.sh): clang and its libFuzzer runtime
  clang libclang-rt-14-dev
  # running the window without a display (tests, screenshots)
  xvfb xdotool xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; then
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
