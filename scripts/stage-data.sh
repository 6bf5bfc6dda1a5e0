#!/usr/bin/env bash
# Builds the sample data set into DIR/stage when zuvdata is built.
set -euo pipefail
dir=$1
if [ -x "$dir/tools/zuvdata/zuvdata" ]; then
  "$dir/tools/zuvdata/zuvdata" build "$dir/stage"
fi
