#!/usr/bin/env bash
# Builds and runs every test twice: a normal build, then one with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the run); then runs every fuzz harness for a few seconds
# (tools/fuzz.sh). Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/setup.sh

echo "== include graph of game/"
python3 tools/check_includes.py
echo "== formatting"
./tools/format.sh --check

jobs=${DIFFGAME_JOBS:-$(nproc)}
# The compiler cache keys on paths relative to the checkout, so several checkouts share it.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
echo "== normal build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 600

echo "== sanitizer build"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g1" \
  -DDIFFGAME_SANITIZE=ON -DDIFFGAME_BENCH=OFF >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs" --timeout 900
echo "== fuzz harnesses, a short run each"
./tools/fuzz.sh 6
echo "== all tests passed in both builds"
