// The marker object: an ImageTarget names the printed image the tracker follows
// ("gem"). The tracker moves its object to the marker's pose and tells the
// subscribers (the marker handlers on the object) each status report.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/reflect/codec.h"
#include "platform/scene/component.h"

namespace gemar {

enum class TrackingStatus { NoPose, Limited, Detected, Tracked, ExtendedTracked };
template <>
struct EnumNames<TrackingStatus> {
  static constexpr std::pair<TrackingStatus, const char*> names[] = {{TrackingStatus::NoPose, "no_pose"},
                                                                     {TrackingStatus::Limited, "limited"},
                                                                     {TrackingStatus::Detected, "detected"},
                                                                     {TrackingStatus::Tracked, "tracked"},
                                                                     {TrackingStatus::ExtendedTracked, "extended_tracked"}};
};

class ImageTarget : public Component {
 public:
  std::string marker = "gem";
  float width = 0.1f;  // metres
  // The drawer grounds the content on the marker with a soft shadow while it is
  // tracked; a scene whose content should not cast one turns it off.
  bool contactShadow = true;

  TrackingStatus status() const { return status_; }
  // Subscribes to status reports; the subscription ends with `owner`.
  void Subscribe(const Object* owner, std::function<void(TrackingStatus)> fn);
  void Unsubscribe(const Object* owner);
  // Called by the tracker.
  void Report(TrackingStatus status);

  static void Bind(TypeBuilder<ImageTarget>& t);

 private:
  struct Subscriber {
    const Object* owner;
    Handle<Object> alive;
    std::function<void(TrackingStatus)> fn;
  };
  TrackingStatus status_ = TrackingStatus::NoPose;
  std::vector<Subscriber> subscribers_;
};

}  // namespace gemar
