#!/usr/bin/env bash
# gemar run, check and scenes start without the camera module and the OpenCV
# libraries behind it; a scenario's video step loads them on first use.
# Usage: startup_libraries.sh GEMAR (from the repository root).
set -u
gemar=${1:?usage: startup_libraries.sh GEMAR}
status=0
loaded() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -E "file=.*(opencv|libgemar_camera)" | head -1; }
for command in "run tests/fixtures/startup/one_frame.yaml" "scenes" "check"; do
  # shellcheck disable=SC2086
  found=$(loaded "$gemar" $command)
  if [ -n "$found" ]; then
    echo "gemar $command loads a camera library: $found"
    status=1
  fi
done
found=$(loaded "$gemar" run tests/scenarios/video_tour.yaml)
if [ -z "$found" ]; then
  echo "gemar run of a video step did not load the camera module"
  status=1
fi
exit $status
