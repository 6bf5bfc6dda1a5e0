#!/usr/bin/env bash
# Builds the sample data set twice on two processors and compares the results byte for byte:
#   tools/zuvdata/tests/check-deterministic.sh BUILD_DIR
# Only registry.reg may differ (it names its own stage folder). Prints each build's time.
set -euo pipefail
build=${1:?usage: check-deterministic.sh BUILD_DIR}
zuvdata="$build/tools/zuvdata/zuvdata"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in 1 2; do
  start=$(date +%s%N)
  taskset -c 0,1 "$zuvdata" build "$work/stage$n" > "$work/log$n"
  echo "build $n: $(( ($(date +%s%N) - start) / 1000000 )) ms on two processors"
done
if diff -r -q -x registry.reg -x registry.reg.lock "$work/stage1" "$work/stage2"; then
  echo "check-deterministic: both builds hold the same $(find "$work/stage1" -type f | wc -l) files, byte for byte"
else
  echo "check-deterministic: the builds differ" >&2
  exit 1
fi
