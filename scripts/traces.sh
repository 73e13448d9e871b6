#!/usr/bin/env bash
# Writes the JSON-lines trace of every scenario under tests/scenarios/ (the guided
# tour among them) into a folder, one file per scenario, so that two builds can be
# compared byte for byte:
#   scripts/traces.sh build/release/gemar /tmp/before
#   ... change the engine, rebuild ...
#   scripts/traces.sh build/release/gemar /tmp/after && diff -r /tmp/before /tmp/after
# Run from the repository root. The exit status of each run is kept in the trace's
# file name's companion (NAME.rc), since a scenario that fails is a difference too.
set -u
gemar=${1:?usage: traces.sh GEMAR OUT_DIR}
out=${2:?usage: traces.sh GEMAR OUT_DIR}
mkdir -p "$out"
for scenario in tests/scenarios/*.yaml; do
  name=$(basename "$scenario" .yaml)
  "$gemar" run "$scenario" --jsonl >"$out/$name.jsonl" 2>"$out/$name.err"
  echo $? >"$out/$name.rc"
done
