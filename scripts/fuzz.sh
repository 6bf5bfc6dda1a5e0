#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz and runs one: fuzz.sh TARGET [SECONDS], or every target in turn: fuzz.sh all [SECONDS].
# A run replays the target's corpus (fuzz/corpus/TARGET), then fuzzes for SECONDS (300 by
# default). New inputs go to build-fuzz/corpus/TARGET, crashes to build-fuzz/crashes/; the
# checked-in corpus is never written.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz.sh TARGET|all [SECONDS]}
seconds=${2:-300}
build=build-fuzz

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZUV_FUZZ=ON -DZUV_GUI=OFF -DZUV_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target fuzz

run() {
  local name=$1 options=()
  mkdir -p "$build/corpus/$name" "$build/crashes"
  [ -f "fuzz/dict/$name.dict" ] && options+=("-dict=fuzz/dict/$name.dict")
  # The registry store is fuzzed with texts up to 64 KB, so that costs growing with the size show.
  [ "$name" = registry ] && options+=(-max_len=65536 -len_control=0)
  echo "== fuzz $name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$name-" "${options[@]}" "$build/corpus/$name" "fuzz/corpus/$name"
}

if [ "$target" = all ]; then
  for dir in fuzz/corpus/*/; do run "$(basename "$dir")"; done
else
  [ -d "fuzz/corpus/$target" ] || { echo "fuzz.sh: no target $target (see fuzz/corpus/)" >&2; exit 2; }
  run "$target"
fi
