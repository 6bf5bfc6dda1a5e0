#!/usr/bin/env bash
# Sets up, builds, stages the sample data into build/stage and starts Zuvdex from there.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/steps.sh
step install ./scripts/install-deps.sh
step build ./scripts/build.sh build
source scripts/env.sh
step data ./scripts/stage-data.sh build

if [ ! -x build/stage/Zuvdex ]; then
  echo "run.sh: build/stage is ready; the program itself is not built yet" >&2
  exit 0
fi
cd build/stage
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a ./Zuvdex
fi
exec ./Zuvdex
