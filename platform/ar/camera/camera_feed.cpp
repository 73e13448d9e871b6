/*
 * Bridges the camera tracker and the world's report queue. Each Feed finds the matching marker
 * objects, brings the tracker's buttons in line with the scene, processes the frame, then queues
 * the one result for every matching object.
 */
#include "platform/ar/camera/camera_feed.h"

#include "platform/ar/image_target.h"
#include "platform/ar/tracker.h"
#include "platform/ar/virtual_button.h"
#include "platform/run/world.h"

namespace gemar {

CameraFeed::CameraFeed(World& world, CameraTracker& tracker, std::string target)
    : world_(world), tracker_(tracker), target_(std::move(target)) {}

std::vector<std::string> CameraFeed::Targets() const {
  std::vector<std::string> out;
  for (ImageTarget* t : world_.FindObjectsOfType<ImageTarget>(true)) {
    std::string path = t->gameObject().Path();
    // An explicit target is matched by path alone, whatever marker that object names.
    if (target_.empty() ? t->marker == tracker_.marker().name : path == target_) out.push_back(path);
  }
  return out;
}

void CameraFeed::SyncButtons(const std::vector<std::string>& targets) {
  std::vector<ButtonRegion> regions;
  std::vector<std::pair<std::string, bool>> enabled;
  for (const std::string& path : targets) {
    GameObject* obj = world_.Find(path, true);
    if (!obj) continue;
    for (VirtualButton* vb : obj->GetComponentsInChildren<VirtualButton>(true)) {
      bool known = false;
      for (auto& r : regions) known = known || r.name == vb->buttonName;
      // When several buttons share a name, the first one's rectangle is used; the enabled list
      // still records them all.
      if (!known) regions.push_back({vb->buttonName, {vb->rect.x, vb->rect.y, vb->rect.z, vb->rect.w}});
      enabled.emplace_back(vb->buttonName, vb->isActiveAndEnabled());
    }
  }
  auto same = [](const std::vector<ButtonRegion>& a, const std::vector<ButtonRegion>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].name != b[i].name || a[i].rect != b[i].rect) return false;
    return true;
  };
  // SetButtons resets every pressed state, so calling it each frame would report a held button as
  // pressed again and again. The synced_ flag forces the first call even when the scene has no
  // buttons, replacing those the watcher took from the marker.
  if (!synced_ || !same(regions, buttons_)) {
    synced_ = true;
    buttons_ = regions;
    tracker_.buttons().SetButtons(regions);
  }
  // A name is watched while any button of that name is active and enabled.
  for (auto& r : regions) {
    bool on = false;
    for (auto& [name, e] : enabled) on = on || (name == r.name && e);
    tracker_.buttons().SetEnabled(r.name, on);
  }
}

TrackResult CameraFeed::Feed(const cv::Mat& frame, double seconds) {
  std::vector<std::string> targets = Targets();
  // Must come before Process, which watches the buttons as part of handling the frame.
  SyncButtons(targets);
  TrackResult r = tracker_.Process(frame, seconds);
  for (const std::string& path : targets) {
    MarkerReport report;
    report.target = path;
    report.status = r.status;
    report.hasPose = r.hasPose;
    report.position = r.pose.position;
    report.rotation = math::ToEuler(r.pose.rotation);
    world_.tracker().Queue(report);
    for (const ButtonChange& c : r.buttonChanges) world_.tracker().Queue(VirtualButtonReport{path, c.name, c.pressed});
  }
  return r;
}

}  // namespace gemar
