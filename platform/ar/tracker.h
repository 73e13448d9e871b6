// The marker tracker. Whoever sees the gem (the simulated tracker driven by
// scenarios and the player, or a camera tracker) queues status reports with a
// pose relative to the AR camera (the main camera); at the tracker phase of the
// frame each report moves its marker object and reaches the marker's handlers.
// Virtual-button presses and releases (after the marker reports), started and
// pause notifications go to their listeners the same way.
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
  void QueuePause(bool paused);
  bool paused() const { return paused_; }

 private:
  void Apply(ImageTarget& target, const MarkerReport& r);
  World& world_;
  std::vector<MarkerReport> queue_;
  std::vector<VirtualButtonReport> buttonQueue_;
  bool startedPending_ = false;
  bool pausePending_ = false;
  bool paused_ = false;
};

}  // namespace gemar
