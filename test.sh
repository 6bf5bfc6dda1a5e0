#!/usr/bin/env bash
# Sets up and builds as run.sh does, then runs every test: the whole suite (GUI tests under
# Xvfb), in a second build with AddressSanitizer and UndefinedBehaviorSanitizer every test that
# needs no display, and in a third (clang) every fuzz target over its corpus and for 10 s.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/steps.sh
step install ./scripts/install-deps.sh
source scripts/env.sh
jobs=$(nproc)

step build ./scripts/build.sh build
step data ./scripts/stage-data.sh build
echo "== tests"
step tests xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir build --output-on-failure -j "$jobs"

step "sanitizer build" ./scripts/build.sh build-asan -DZUV_SANITIZE=ON -DZUV_GUI=OFF -DZUV_BENCH=OFF
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  step "sanitizer tests" ctest --test-dir build-asan --output-on-failure -j "$jobs" -L unit

echo "== fuzz targets: their corpora, then 10 s each"
step fuzz ./scripts/fuzz.sh all 10
