// The marker tracker. Whoever sees the gem (the simulated tracker driven by
// scenarios and the player, or a camera tracker) queues status reports with a
// pose relative to the AR camera (the main camera); at the tracker phase of the
// frame each report moves its marker object and reaches the marker's handlers.
// Virtual-button presses and releases (after the marker reports), started and
// pause notifications go to their listeners the same way.
// Without the camera permission the tracker sees nothing: reports are dropped
// and it does not start. A scene with markers starts it at load when the
// permission is granted already, otherwise once it is granted after a request
// to initialise. Reports arrive only while the camera and the scene's object
// tracker run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ar/image_target.h"
#include "platform/core/math.h"
#include "platform/scene/listeners.h"

namespace gemar {

class World;

struct MarkerReport {
  std::string target;  // path of the marker object; "" = every marker of the scene
  TrackingStatus status = TrackingStatus::NoPose;
  bool hasPose = false;
  Vec3 position{0, 0, 0};  // relative to the AR camera, metres
  Vec3 rotation{0, 0, 0};  // Euler degrees, relative to the AR camera
};

// A virtual button of a marker changed state: pressed, or released.
struct VirtualButtonReport {
  std::string target;  // path of the marker object; "" = every marker of the scene
  std::string button;  // the button's buttonName
  bool pressed = false;
};

class Tracker {
 public:
  explicit Tracker(World& world) : world_(world) {}

  void Queue(MarkerReport report) { queue_.push_back(std::move(report)); }
  void Queue(VirtualButtonReport report) { buttonQueue_.push_back(std::move(report)); }
  // Frame phase 5: every queued report is delivered, in order, marker
  // statuses first, then virtual buttons.
  void Deliver();

  // Tracker started (once the scene's tracker is running) and paused / resumed.
  Listeners onStarted;
  Listeners onPause;  // run-time listeners read paused() to tell which
  void QueueStarted() { startedPending_ = true; }
  bool initialised() const { return initialised_; }

  // A scene was loaded (the scene manager calls this): with markers it has an
  // object tracker, running, and the tracker starts when it may.
  void SceneLoaded(bool hasMarkers);
  // Asks the tracker to initialise (the permission notice's tap); repeats are
  // harmless. It starts once the camera permission is granted.
  void RequestInitialise();

  // The object tracker of a scene with markers: start and stop are answered
  // from the camera device's profile ("tracker_start", "tracker_stop") and traced.
  // A scene loaded with markers has one; so does one whose markers were made
  // after the load.
  bool hasObjectTracker() const;
  bool StartObjectTracker();
  bool StopObjectTracker();
  bool objectTrackerRunning() const { return objectTrackerRunning_ && hasObjectTracker(); }
  void QueuePause(bool paused);
  bool paused() const { return paused_; }

 private:
  void Apply(ImageTarget& target, const MarkerReport& r);
  bool Sees() const;
  World& world_;
  std::vector<MarkerReport> queue_;
  std::vector<VirtualButtonReport> buttonQueue_;
  bool startedPending_ = false;
  bool pausePending_ = false;
  bool paused_ = false;
  // A world built in code (tests) has a running tracker from the start.
  bool hasMarkers_ = true;
  bool initRequested_ = false;
  bool initialised_ = true;
  bool objectTrackerRunning_ = true;
};

}  // namespace gemar
