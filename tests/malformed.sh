#!/usr/bin/env bash
# Files no app should choke on: each row checks or runs one malformed file from
# tests/fixtures/malformed and wants its exit status and a piece of its message.
# Every case here once crashed, froze or exhausted the app, or passed unnoticed.
set -u
gemar="$1"
dir=tests/fixtures/malformed
fail=0; passed=0

row() {  # want-status, want-text, command...
  local status="$1" text="$2"; shift 2
  local out rc
  out=$(timeout 60 "$@" 2>&1); rc=$?
  if [ "$rc" -ne "$status" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: $* exited $rc (want $status) and said:"; echo "$out" | head -20 | cut -c1-300; echo "(want: $text)"
    fail=$((fail + 1))
  else
    passed=$((passed + 1))
  fi
}

row 1 'AudioSource.clip: missing asset "audio/aaaa'  "$gemar" check "$dir/LongAssetName.yaml"
row 1 'Animator.controller: missing asset "anim/aaaa' "$gemar" check "$dir/LongControllerName.yaml"
row 1 ':2: no template named "tttt'                 "$gemar" check "$dir/LongTemplateName.yaml"
row 1 'rateOverTime 2000000000 lies outside 0 to 100000' "$gemar" check "$dir/HugeParticleRate.yaml"
row 1 'maxParticles 2000000000 lies outside 0 to 100000' "$gemar" check "$dir/HugeParticleRate.yaml"
row 1 'more than 50000 objects in one scene'        "$gemar" check "$dir/AliasBomb.yaml"
row 1 ':1: nesting 500 levels deep'                 "$gemar" check "$dir/DeepNesting.yaml"
row 2 'Empty.yaml:0: no steps'                      "$gemar" run "$dir/scenarios/Empty.yaml"
row 2 'CommentOnly.yaml:0: no steps'                "$gemar" run "$dir/scenarios/CommentOnly.yaml"

# Long and odd paths from the command line and from a scenario: a normal error each, never an abort
# (a name longer than the file system allows made std::filesystem throw).
long=$(printf 'a%.0s' $(seq 300))
deep=$(for i in $(seq 20); do printf '%s/' "$long"; done)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
printf 'start: 0\nsteps:\n  - video: {file: /tmp/%s.avi}\n' "$long" >"$work/LongVideo.yaml"
row 2 "$long.yaml: cannot read the scenario file"   "$gemar" run "/tmp/$long.yaml"
row 2 'x.yaml: cannot read the scenario file'       "$gemar" run "/tmp/${deep}x.yaml"
row 2 'tests/: cannot read the scenario file'       "$gemar" run tests/
row 2 ': cannot read the scenario file'             "$gemar" run ''
row 1 "$long.yaml: no such scene file"              "$gemar" check "/tmp/$long.yaml"
row 2 "$long/build.yaml: cannot read the build list" "$gemar" scenes --scenes "/tmp/$long"
row 2 "$long/build.yaml: cannot read the build list" "$gemar" soak --scenes-dir "/tmp/$long"
row 2 "$long.avi: no such video file"               "$gemar" track "/tmp/$long.avi"
row 2 "$long.yaml: cannot read the calibration file" "$gemar" track tests/fixtures/tracker/tour.avi --frames 1 --calibration "/tmp/$long.yaml"
row 2 "$long.yaml: cannot read the tracker settings" "$gemar" track tests/fixtures/tracker/tour.avi --frames 1 --settings "/tmp/$long.yaml"
row 2 "video: no file or folder \"/tmp/$long.avi\"" "$gemar" run "$work/LongVideo.yaml"
row 2 'no pictures (png, jpg, bmp, pgm, ppm, tif) in the folder' "$gemar" track tests/fixtures

# Bytes that are not UTF-8 reach the trace; each --jsonl line must still be valid UTF-8 JSON.
out=$("$gemar" run --jsonl "$dir/scenarios/BadUtf8.yaml" 2>/dev/null)
if ! iconv -f UTF-8 -t UTF-8 <<<"$out" >/dev/null 2>&1 || ! grep -qF $'Caf\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd' <<<"$out"; then
  echo "FAIL: --jsonl of BadUtf8.yaml is not UTF-8 with U+FFFD for its bad bytes:"; echo "$out"
  fail=$((fail + 1))
else
  passed=$((passed + 1))
fi

echo "$passed passed, $fail failed"
[ "$fail" -eq 0 ]
