#!/usr/bin/env bash
# The command line as a user meets it: each row runs one command and wants its
# exit status and a piece of what it printed (stdout and stderr together).
set -u
gemar="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0; passed=0

printf 'start: "00 - Home 1"\nsteps:\n  - frames: 2\n' >"$work/two.yaml"
printf 'start: "00 - Home 1"\nseed: 3\nsteps:\n  - expect: {scene: "00 - Home 1"}\n' >"$work/seeded.yaml"
printf 'start: 0\nsteps:\n  - move: [1]\n' >"$work/m.yaml"
printf 'objects:\n  - name: Alone\n    components:\n      - {type: Txet}\n' >"$work/Alone.yaml"

row() {  # want-status, want-text, command...
  local status="$1" text="$2"; shift 2
  local out rc
  out=$("$@" 2>&1); rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: $* exited $rc (want $status) and said:"; echo "$out" | head -20; echo "(want: $text)"
    fail=$((fail + 1))
  else
    passed=$((passed + 1))
  fi
}

row 0 "gemar 0."                                 "$gemar" --version
row 2 'unknown command "rnu" (did you mean "run"?)' "$gemar" rnu tests/scenarios/tour.yaml
row 2 'unknown option "--jsnol" (did you mean "--jsonl"?)' "$gemar" run --jsnol "$work/two.yaml"
row 2 'unknown option "--sceen" (did you mean "--scene"?)' "$gemar" shot --sceen 0 --at 1 --out "$work/x.png"
row 0 '"kind": "scene"'                          "$gemar" run --jsonl "$work/two.yaml"
row 0 ''                                         "$gemar" run --seed 99 "$work/seeded.yaml"
row 2 'unexpected argument'                      "$gemar" run "$work/two.yaml" extra.yaml
row 1 'unknown component type "Txet" (did you mean "Text"?)' "$gemar" check "$work/Alone.yaml"
row 1 '1 scene checked, 1 problem'               "$gemar" check "$work/Alone.yaml"
row 1 '"field": ""'                              "$gemar" check --json "$work/Alone.yaml"
row 0 '7 scenes checked, 0 problems'             "$gemar" check scenes/GlobalHome/*.yaml
row 2 'give a scenario file or --scene SCENE'    "$gemar" shot --at 1 --out "$work/x.png"
row 2 '--tracked requires --scene'               "$gemar" shot "$work/two.yaml" --tracked --at 1 --out "$work/x.png"

row 0 ''                                         "$gemar" shot --scene 0 --at 0.1 --at 0.2 --out "$work/home.png" --size 54x96
for f in home-0.1.png home-0.2.png; do
  if [ -s "$work/$f" ]; then passed=$((passed + 1)); else echo "FAIL: shot with two --at wrote no $f"; fail=$((fail + 1)); fi
done
row 2 'did not load'                             env -u DISPLAY "$gemar" play "$work/Alone.yaml"
row 2 'cannot be given with --camera or --video' "$gemar" play 10 --video tests/fixtures/tracker/tour.avi --record "$work/r.yaml"
row 2 'unknown option "--recrod" (did you mean "--record"?)' "$gemar" play --recrod "$work/r.yaml"
row 2 "$work/m.yaml:3: move:"                     "$gemar" run "$work/m.yaml"
row 0 'soak: 0 "Scenes/GlobalHome/00 - Home 1": 30 frames' "$gemar" soak --scenes 0 --frames 30
row 0 "soak: 2 scenes, 20 frames"                "$gemar" soak --scenes 0-1 --frames 10
row 0 "soak: 1 scene, 10 frames"                  "$gemar" soak --scenes "00 - Home 1" --frames 10
row 1 'soak: scene 0 "Scenes/GlobalHome/00 - Home 1" seed 4 frame 30 (in "' "$gemar" soak --scenes 0 --seed 4 --frames 60 --max-resident-mb 1
row 2 '--scenes: "Nowhere" is no build index, range A-B, or scene of the build list' "$gemar" soak --scenes Nowhere
row 2 '--scenes: 5 to 2 is not a range of the build list' "$gemar" soak --scenes 5-2
row 2 '--scenes: 100000 to 100000 is not a range' "$gemar" soak --scenes 100000

echo "cli: $passed passed, $fail failed"
[ "$fail" -eq 0 ]
