/*
 * Collects marker and button reports between frames and hands them out in Deliver. One pass first
 * settles initialisation, then sends the started and pause notices, then marker reports, then
 * button reports. The notices go out even when the tracker cannot see; the reports need
 * permission, initialisation, a running camera and a running object tracker.
 */
#include "platform/ar/tracker.h"

#include <algorithm>

#include "platform/ar/camera_device.h"
#include "platform/ar/virtual_button.h"
#include "platform/device/device.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"

namespace gemar {

void Tracker::QueuePause(bool paused) {
  paused_ = paused;
  pausePending_ = true;
}

void Tracker::SceneLoaded(bool hasMarkers) {
  hasMarkers_ = hasMarkers;
  // A started notice still waiting from before the load is dropped, and an object tracker that was
  // stopped runs again.
  startedPending_ = false;
  objectTrackerRunning_ = true;
  // Asked once, the tracker stays initialised for the app's life; otherwise a
  // granted permission at load is enough.
  initialised_ = initRequested_ || world_.device().HasUserAuthorizedPermission(kCameraPermission);
}

void Tracker::RequestInitialise() {
  world_.trace().Add("tracker", {{"op", std::string("init")}, {"answer", true}});
  initRequested_ = true;
}

bool Tracker::hasObjectTracker() const {
  return hasMarkers_ || !world_.FindObjectsOfType<ImageTarget>(true).empty();
}

bool Tracker::StartObjectTracker() {
  bool ok = hasObjectTracker() && world_.cameraDevice().Can("tracker_start");
  if (ok) objectTrackerRunning_ = true;
  world_.trace().Add("tracker", {{"op", std::string("start")}, {"answer", ok}});
  return ok;
}

bool Tracker::StopObjectTracker() {
  bool ok = hasObjectTracker() && world_.cameraDevice().Can("tracker_stop");
  if (ok) objectTrackerRunning_ = false;
  world_.trace().Add("tracker", {{"op", std::string("stop")}, {"answer", ok}});
  return ok;
}

// Permission is asked again on each delivery, so withdrawing it stops the reports although
// initialised_ stays true.
bool Tracker::Sees() const {
  return initialised_ && world_.device().HasUserAuthorizedPermission(kCameraPermission) &&
         world_.cameraDevice().running() && objectTrackerRunning();
}

void Tracker::Apply(ImageTarget& target, const MarkerReport& r) {
  if (r.hasPose) {
    Transform& t = target.transform();
    if (Camera* cam = Camera::main(world_)) {
      t.SetPosition(cam->transform().TransformPoint(r.position));
      // The camera's rotation comes first because the report is relative to it: a camera turned 30
      // degrees about y and a report of 10 about y give 40. Without a main camera the pose is used
      // as a world pose.
      t.SetRotation(cam->transform().rotation() * math::Euler(r.rotation));
    } else {
      t.SetPosition(r.position);
      t.SetRotation(math::Euler(r.rotation));
    }
  }
  // Comes after the move, so handlers find the marker at its new pose. A report without a pose
  // leaves the marker where it was.
  target.Report(r.status);
}

void Tracker::Deliver() {
  bool granted = world_.device().HasUserAuthorizedPermission(kCameraPermission);
  // Done before the started check, so a permission granted late can initialise the tracker and
  // send the notice in the same pass.
  if (!initialised_ && initRequested_ && granted) initialised_ = true;
  if (startedPending_ && initialised_ && granted) {
    startedPending_ = false;
    onStarted.Invoke();
  }
  if (pausePending_) {
    // Cleared before the call, so a pause queued by a listener is kept for the next Deliver.
    pausePending_ = false;
    onPause.Invoke();
  }
  // Emptied before the visibility check: reports that cannot be seen are dropped, not saved up,
  // and those queued by handlers wait for the next Deliver.
  auto reports = std::move(queue_);
  queue_.clear();
  auto buttons = std::move(buttonQueue_);
  buttonQueue_.clear();
  // A tracker that cannot see (no permission, not started, camera or object
  // tracker stopped) reports nothing at all.
  if ((reports.empty() && buttons.empty()) || !Sees()) return;
  for (auto& r : reports) {
    // Looked up anew for each report, since handlers of the one before may have changed the scene.
    for (ImageTarget* target : world_.FindObjectsOfType<ImageTarget>(true)) {
      if (!target->enabled()) continue;
      if (!r.target.empty() && target->gameObject().Path() != r.target) continue;
      Handle<ImageTarget> alive(target);
      if (alive) Apply(*target, r);
    }
  }
  for (auto& r : buttons) {
    for (ImageTarget* target : world_.FindObjectsOfType<ImageTarget>(true)) {
      if (!target->enabled()) continue;
      if (!r.target.empty() && target->gameObject().Path() != r.target) continue;
      // Only active buttons under the marker: an inactive or disabled one reports nothing.
      for (VirtualButton* vb : target->gameObject().GetComponentsInChildren<VirtualButton>(false)) {
        Handle<VirtualButton> alive(vb);
        if (alive && vb->buttonName == r.button) vb->Report(r.pressed);
      }
    }
  }
}

}  // namespace gemar
