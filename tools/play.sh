#!/usr/bin/env bash
# Builds the game and starts it. Installs what is missing first. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build/release -j "$(nproc)" --target diffgame
exec ./build/release/game/app/diffgame "$@"
