#!/usr/bin/env bash
# Sets up the machine, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (units and scenarios).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs="$(nproc)"
cmake --preset asan -DGEMAR_UNITY=ON  # a build from nothing: batched, in less than half the time
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
