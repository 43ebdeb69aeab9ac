#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang (fuzzer coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for SECONDS (default 6) over its seed corpus, a few at
# a time. Prints the executions of each harness; any crash, leak, sanitizer report, timeout or memory
# blow-up fails the run and leaves the input under build/fuzz/crashes/.
#
#   tools/fuzz.sh [SECONDS] [HARNESS...]     e.g. tools/fuzz.sh 600 fuzz_profile   (a long run by hand)
#
# Skipped (exit 0 with a note) where clang or its libFuzzer runtime is missing. Seeds come from shipped
# files (profile fixture, configuration, effect clips and pictures, a built level) and, for the binary
# formats, are made from them by fuzz_seeds; what a run of a minute or more finds is kept in
# build/fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-6}
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=(fuzz_profile fuzz_store fuzz_level_file fuzz_png fuzz_baked_texture fuzz_atlas fuzz_clip
             fuzz_config fuzz_input_script fuzz_text fuzz_text_table)
fi

if ! command -v clang++ >/dev/null 2>&1 ||
   ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer -o /dev/null - >/dev/null 2>&1; then
  echo "fuzz: skipped (clang++ with libFuzzer is not installed)"
  exit 0
fi

jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DDIFFGAME_FUZZ=ON -DDIFFGAME_TESTS=OFF -DDIFFGAME_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers -j "$jobs"

# Seed folders: shipped files, copied so that every harness reads only what fits it.
seeds=$build/seeds
rm -rf "$seeds" && mkdir -p "$seeds"
"$build/tests/fuzz/fuzz_seeds" tests/game/profile/fixtures/profile-reference.xml \
  assets/levels/common/miss.png "$seeds" >/dev/null
copy() {
  local dir=$1
  shift
  mkdir -p "$seeds/$dir" && cp "$@" "$seeds/$dir/"
}
copy profile tests/game/profile/fixtures/profile-reference.xml
copy png assets/levels/common/*.png
copy clip assets/levels/common/*.clip.json assets/levels/common/*.skeleton.json
copy config assets/config/*.json
copy text assets/config/*.json tests/game/profile/fixtures/profile-reference.xml
copy atlas tests/fuzz/seeds/atlas/*
copy input_script tests/fuzz/seeds/input_script/*
copy text_table assets/localization/strings.json content/levels/park/names.json
# The smallest level the release build baked, cut to its first groups and their sprites (a whole level
# file takes a few milliseconds to read, a few groups show every field as well).
mkdir -p "$seeds/level_file"
level=$(ls -S build/release/assets/levels/*/*.level.json 2>/dev/null | tail -1 || true)
if [ -n "$level" ]; then
  python3 - "$level" "$seeds/level_file/level.json" <<'PY'
import json, sys
j = json.load(open(sys.argv[1]))
j["Groups"] = j["Groups"][:4]
j["ItemNames"] = j.get("ItemNames", [])[:4]
used = {j["Background"]["Sprite"]} | {l.get("Sprite") for g in j["Groups"] for l in g["Layers"]}
j["Atlas"]["Sprites"] = [s for s in j["Atlas"]["Sprites"] if s["Name"] in used]
json.dump(j, open(sys.argv[2], "w"), indent=1)
PY
else
  echo '{"Format": "diffgame-location"}' >"$seeds/level_file/level.json"
fi

mkdir -p "$build/crashes" "$build/logs"
# Scratch files (the store's, above all, which syncs every commit) in memory where there is such a folder.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# Long runs by hand keep what they find in build/fuzz/corpus; short runs start from the seeds each time,
# so the test script's runs take the same time however often it runs.
corpus=$build/corpus
if [ "$seconds" -lt 60 ]; then corpus=$build/corpus-short && rm -rf "$corpus"; fi
run_one() {
  local name=$1 seed=${1#fuzz_}
  mkdir -p "$corpus/$name"
  if "$build/tests/fuzz/$name" "$corpus/$name" "$seeds/$seed" -max_total_time="$seconds" \
       -timeout=10 -rss_limit_mb=2048 -max_len=131072 -print_final_stats=1 \
       -artifact_prefix="$build/crashes/$name-" >"$build/logs/$name.log" 2>&1; then
    echo "fuzz: $name: $(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$name.log") executions, no failure"
  else
    echo "fuzz: $name FAILED (log: $build/logs/$name.log)"
    tail -40 "$build/logs/$name.log"
    return 1
  fi
}
export -f run_one
export build seeds seconds corpus
printf '%s\n' "${harnesses[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
echo "fuzz: all harnesses ran ${seconds} s without a failure"
