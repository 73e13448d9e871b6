#!/usr/bin/env bash
# Fuzzes every reader of outside files for SECONDS each (default 60) with
# libFuzzer under ASan and UBSan: builds the `fuzz` preset (clang), then runs
# each target of tests/fuzz/ from its seeds (scenes/, assets/, tests/fixtures/
# and tests/fuzz/regressions/). A crashing input is left in build/fuzz/crashes/;
# copy it under tests/fuzz/regressions/TARGET/ so the suite replays it forever.
set -eu
seconds="${1:-60}"
cd "$(dirname "$0")/.."
[ -f /work/ccache.env ] && . /work/ccache.env
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-2}" --target fuzz_scene_loader fuzz_scenario_parser fuzz_controller_loader \
  fuzz_build_list fuzz_calibration
out=build/fuzz
mkdir -p "$out/crashes"
status=0
for target in scene_loader scenario_parser controller_loader build_list calibration; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  # libFuzzer reads seed folders; single seed files are copied into the working corpus.
  while read -r seed; do
    [ -z "$seed" ] && continue
    if [ -d "$seed" ]; then cp -n "$seed"/* "$corpus"/ 2>/dev/null || true; else cp -n "$seed" "$corpus"/ 2>/dev/null || true; fi
  done <"$out/tests/fuzz/$target.seeds"
  echo "== $target ($seconds s)"
  if ! "$out/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$out/crashes/$target-" "$corpus" 2>"$out/$target.log"; then
    status=1
    echo "   FAILED: see $out/$target.log and $out/crashes/"
  fi
  grep -E "^#[0-9]+.*(DONE|pulse)" "$out/$target.log" | tail -1 || true
done
exit $status
