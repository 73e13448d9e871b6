#!/usr/bin/env bash
# Sets up the machine, builds the app and starts it: the desktop player when a
# display is there ($DISPLAY or $WAYLAND_DISPLAY), otherwise the guided tour
# scenario played headless from the home hub, its trace printed as it goes.
# Arguments go to the player (a start scene, --script...) or to `gemar run`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release -DGEMAR_BENCH=OFF
cmake --build --preset release -j "$(nproc)" --target gemar
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/gemar play "$@"
fi
exec build/release/gemar run tests/scenarios/tour.yaml "$@"
