#include "platform/ar/tracker.h"

#include <algorithm>

#include "platform/ar/virtual_button.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"

namespace gemar {

void Tracker::QueuePause(bool paused) {
  paused_ = paused;
  pausePending_ = true;
}

void Tracker::Apply(ImageTarget& target, const MarkerReport& r) {
  if (r.hasPose) {
    Transform& t = target.transform();
    if (Camera* cam = Camera::main(world_)) {
      t.SetPosition(cam->transform().TransformPoint(r.position));
      t.SetRotation(cam->transform().rotation() * math::Euler(r.rotation));
    } else {
      t.SetPosition(r.position);
      t.SetRotation(math::Euler(r.rotation));
    }
  }
  target.Report(r.status);
}

void Tracker::Deliver() {
  if (startedPending_) {
    startedPending_ = false;
    onStarted.Invoke();
  }
  if (pausePending_) {
    pausePending_ = false;
    onPause.Invoke();
  }
  auto reports = std::move(queue_);
  queue_.clear();
  for (auto& r : reports) {
    for (ImageTarget* target : world_.FindObjectsOfType<ImageTarget>(true)) {
      if (!target->enabled()) continue;
      if (!r.target.empty() && target->gameObject().Path() != r.target) continue;
      Handle<ImageTarget> alive(target);
      if (alive) Apply(*target, r);
    }
  }
  auto buttons = std::move(buttonQueue_);
  buttonQueue_.clear();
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
