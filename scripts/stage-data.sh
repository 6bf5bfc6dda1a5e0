#!/usr/bin/env bash
# Builds the sample data set into DIR/stage and registers the pronunciation library's
# automation object in the stage's registry store, as an installer would.
set -euo pipefail
dir=$1
if [ -x "$dir/tools/zuvdata/zuvdata" ]; then
  "$dir/tools/zuvdata/zuvdata" build "$dir/stage"
fi
if [ -x "$dir/tools/regsvr/regsvr" ] && [ -f "$dir/stage/libPronounce.so" ]; then
  ZUV_REGISTRY="$dir/stage/registry.reg" "$dir/tools/regsvr/regsvr" "$dir/stage/libPronounce.so"
fi
