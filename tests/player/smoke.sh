#!/usr/bin/env bash
# The player's smoke run: the start-up errors (no display, an unknown scene, a
# malformed script, no OpenGL 3.3) exit 2 with a message; then, under
# Xvfb, a few hundred frames of scripted input must reach the app (its trace
# shows the torch and the scenes clicked to) and the player exits cleanly; a
# script's failed step is printed as `gemar run` words it; and the gem seen in
# the tracker's fixture video is reported tracked.
# Exit 77 (skipped) when xvfb-run is missing.
set -u
gemar="$1"
fail() { echo "FAIL: $*"; exit 1; }

expect_start_error() {  # expected message, then the command
  local message="$1"; shift
  local out rc
  out=$("$@" 2>&1); rc=$?
  [ "$rc" -eq 2 ] || fail "$* exited $rc, not 2: $out"
  grep -qF -- "$message" <<<"$out" || fail "$* said \"$out\", not \"$message\""
}

expect_start_error "no display" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$gemar" play
expect_start_error "is not a scene of the build list" "$gemar" play "No Such Scene"
bad=$(mktemp --suffix=.yaml)
trap 'rm -f "$bad"' EXIT
printf 'steps:\n  - tap: nowhere\n' >"$bad"
expect_start_error "$bad:2: tap:" "$gemar" play --script "$bad"
expect_start_error "no such video file" "$gemar" play --video tests/fixtures/tracker/no-such-video.avi
expect_start_error "no camera at index 99" "$gemar" play --camera 99
expect_start_error "excludes" "$gemar" play --camera 0 --video tests/fixtures/tracker/tour.avi

if ! command -v xvfb-run >/dev/null; then
  echo "SKIP: xvfb-run is not installed (scripts/setup.sh installs it); the windowed run was not tried"
  exit 77
fi

# Under AddressSanitizer, Mesa's software driver is kept loaded for the whole
# run: it is unloaded when the window closes, and LeakSanitizer (checking at
# exit) could then no longer name it, so tests/lsan.supp could not match it.
xrun=(xvfb-run -a -s "-screen 0 1280x1024x24" env SDL_AUDIODRIVER=dummy)
asan=$(ldd "$gemar" | awk '/libasan/ {print $3}')
if [ -n "$asan" ]; then
  keep="$asan"
  for driver in /usr/lib/*/dri/swrast_dri.so; do [ -e "$driver" ] && keep="$keep $driver"; done
  xrun+=(LD_PRELOAD="$keep")
fi

# A display whose OpenGL stops short of 3.3 (Mesa told to offer 3.1).
expect_start_error "no OpenGL 3.3 core context" "${xrun[@]}" MESA_GL_VERSION_OVERRIDE=3.1 "$gemar" play --frames 3

out=$("${xrun[@]}" "$gemar" play --frames 240 --script tests/player/smoke.yaml --trace 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the windowed run exited $rc: $out"
for want in 'scene index=10 path="Scenes/Sensations/Monarch/01 - ARMonarch"' \
            'pause paused=true' 'pause paused=false' 'torch on=true' \
            'scene index=0 path="Scenes/GlobalHome/00 - Home 1"' \
            'scene index=33 path="Scenes/GlobalHome/03 - GamesHomeNew"' \
            'player frames=240 scene="03 - GamesHomeNew" gem=extended_tracked panel=hidden'; do
  grep -qF -- "$want" <<<"$out" || fail "the trace lacks: $want
$out"
done
# A step that fails in the window fails as it does headless, with the same words.
printf 'steps:\n  - frames: 2\n  - expect: {scene: "Elsewhere"}\n' >"$bad"
out=$("${xrun[@]}" "$gemar" play --frames 5 --script "$bad" 2>&1)
rc=$?
[ "$rc" -eq 1 ] || fail "the run with a failing expect exited $rc: $out"
grep -qF -- "$bad:3: scene \"Elsewhere\": scene \"00 - Home 1\"" <<<"$out" || fail "the failed expect was not printed:
$out"
# The monarch's scene with the gem in the fixture video: the tracker's reports
# reach the marker (the trace says what it saw), the gem's keys steer nothing.
printf 'steps:\n  - frames: 2\n  - key: Alpha1\n  - frames: 2\n' >"$bad"
out=$("${xrun[@]}" "$gemar" play 10 --video tests/fixtures/tracker/tour.avi --frames 8 --script "$bad" --trace 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the run with --video exited $rc: $out"
grep -qE '^[0-9]+ [0-9.]+ video frame=0 status="detected"$' <<<"$out" || fail "the video's first frame was not detected:
$out"
grep -qE '^[0-9]+ [0-9.]+ video frame=[0-9]+ status="tracked"$' <<<"$out" || fail "the marker was never reported tracked:
$out"
grep -qE '^player frames=8 scene="01 - ARMonarch" gem=tracked panel=shown ImageTarget=tracked$' <<<"$out" ||
  fail "the marker was not tracked at the end (the gem's key 1, no pose, must not reach the tracker):
$out"
# A recorded session replays headless to the same trace. The only lines that
# differ are the start scene's load: the player loads it before its first frame
# (frame 0), gemar run in its first (frame 1); their frame and time are dropped.
record=$(mktemp --suffix=.yaml)
trap 'rm -f "$bad" "$record"' EXIT
played=$("${xrun[@]}" "$gemar" play --frames 160 --script tests/player/record.yaml --record "$record" --trace 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the recorded run exited $rc: $played"
grep -qF -- '- click: "Canvas/Nav/Torch"' "$record" || fail "the torch button was not recorded as a click:
$(cat "$record")"
replayed=$("$gemar" run "$record" 2>&1) || fail "the recording did not replay: $replayed
$(cat "$record")"
load_lines() { sed -E 's/^(0 0\.000|1 0\.017) (scene|anim) /\2 /'; }
diff <(grep -vE '^(player |=|$)' <<<"$played" | grep -E '^[0-9]+ ' | load_lines) <(load_lines <<<"$replayed") >/dev/null ||
  fail "the replay's trace differs from the recorded session's:
$(diff <(grep -E '^[0-9]+ ' <<<"$played" | load_lines) <(load_lines <<<"$replayed"))
$(cat "$record")"
echo "player smoke run: 4 passed, 0 failed"
