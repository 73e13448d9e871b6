#!/usr/bin/env bash
# Sets up the machine, builds the app and starts it: the guided tour scenario
# played headless from the home hub, its trace printed as it goes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release -DGEMAR_BENCH=OFF
cmake --build --preset release -j "$(nproc)" --target gemar
exec build/release/gemar run tests/scenarios/tour.yaml "$@"
