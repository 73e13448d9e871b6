// The marker handler: sits on a marker object next to its ImageTarget and turns
// the tracker's status reports into OnMarkerFound / OnMarkerLost. By default it
// switches the renderers, colliders and canvases of the marker content on and
// off and runs the `markerFound` / `markerLost` listener lists; the app's marker
// behaviours derive from it and call the base steps where they need them.
#pragma once

#include "platform/ar/image_target.h"
#include "platform/reflect/codec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/listeners.h"

namespace gemar {

// Which tracker statuses count as the marker being shown; detected and tracked
// always do.
enum class StatusFilter { Tracked, Tracked_ExtendedTracked, Tracked_ExtendedTracked_Limited };
template <>
struct EnumNames<StatusFilter> {
  static constexpr std::pair<StatusFilter, const char*> names[] = {
      {StatusFilter::Tracked, "Tracked"},
      {StatusFilter::Tracked_ExtendedTracked, "Tracked_ExtendedTracked"},
      {StatusFilter::Tracked_ExtendedTracked_Limited, "Tracked_ExtendedTracked_Limited"}};
};

// Whether `status` counts as shown under `filter`.
bool IsShown(StatusFilter filter, TrackingStatus status);

class MarkerEventHandler : public Behaviour {
 public:
  StatusFilter statusFilter = StatusFilter::Tracked_ExtendedTracked_Limited;
  Listeners markerFound;
  Listeners markerLost;

  static void Bind(TypeBuilder<MarkerEventHandler>& t);

 protected:
  // Subscribes to the status reports of the ImageTarget on this object.
  void Start() override;
  void OnDestroy() override;
  // One status report: stores it, then decides between found, lost and nothing.
  virtual void OnTrackableStatusChanged(TrackingStatus previous, TrackingStatus next);
  virtual void OnMarkerFound();
  virtual void OnMarkerLost();

  TrackingStatus previousStatus = TrackingStatus::NoPose;
  TrackingStatus newStatus = TrackingStatus::NoPose;
  bool firstReportReceived = false;

 private:
  void SetContentEnabled(bool on);
  Handle<ImageTarget> target_;
};

}  // namespace gemar
