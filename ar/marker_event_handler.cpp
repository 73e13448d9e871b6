/*
 * Turns tracker status reports into found and lost events. Start subscribes to the ImageTarget on
 * the same object, and each report goes to OnTrackableStatusChanged, which compares whether the
 * marker counted as shown before and after. The result reaches the virtual OnMarkerFound or
 * OnMarkerLost, whose base versions switch the content parts and then run the listeners. OnDestroy
 * ends the subscription.
 */
#include "ar/marker_event_handler.h"

#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"
#include "platform/ui/canvas.h"

namespace gemar {

bool IsShown(StatusFilter filter, TrackingStatus status) {
  switch (status) {
    case TrackingStatus::Detected:
    case TrackingStatus::Tracked:
      return true;
    case TrackingStatus::ExtendedTracked:
      return filter != StatusFilter::Tracked;
    case TrackingStatus::Limited:
      return filter == StatusFilter::Tracked_ExtendedTracked_Limited;
    case TrackingStatus::NoPose:
      return false;
  }
  return false;
}

void MarkerEventHandler::Start() {
  ImageTarget* target = gameObject().GetComponent<ImageTarget>();
  if (!target) {
    world().log().Format("{} on \"{}\": no ImageTarget on this object, so no marker reports arrive", type().name,
                         gameObject().Path());
    return;
  }
  target_ = target;
  // The status kept from the last report is passed as the previous one. It is passed by value, so
  // overwriting newStatus inside the call does not change it.
  target->Subscribe(this, [this](TrackingStatus status) { OnTrackableStatusChanged(newStatus, status); });
}

void MarkerEventHandler::OnDestroy() {
  // The handle stays unset when Start found no ImageTarget, hence the test.
  if (ImageTarget* target = target_.get()) target->Unsubscribe(this);
}

void MarkerEventHandler::OnTrackableStatusChanged(TrackingStatus previous, TrackingStatus next) {
  previousStatus = previous;
  newStatus = next;
  // Example: Tracked to Limited is a loss under Tracked_ExtendedTracked, but under the default
  // filter both count as shown and neither event runs.
  bool wasShown = IsShown(statusFilter, previous);
  bool nowShown = IsShown(statusFilter, next);
  if (!wasShown && nowShown) {
    OnMarkerFound();
  } else if (wasShown && !nowShown) {
    OnMarkerLost();
  } else if (!firstReportReceived && !nowShown) {
    // Content under a marker that is out of view when the scene starts is
    // hidden by the first report.
    OnMarkerLost();
  }
  firstReportReceived = true;
}

void MarkerEventHandler::OnMarkerFound() {
  // The parts are switched before the listeners run, so a listener can still change them
  // afterwards.
  SetContentEnabled(true);
  markerFound.Invoke();
}

void MarkerEventHandler::OnMarkerLost() {
  SetContentEnabled(false);
  markerLost.Invoke();
}

// Only the parts are switched: whole objects keep their active flags, which the
// app's own behaviours own.
void MarkerEventHandler::SetContentEnabled(bool on) {
  GameObject& marker = gameObject();
  for (Renderer* r : marker.GetComponentsInChildren<Renderer>(true)) r->SetEnabled(on);
  for (Collider* c : marker.GetComponentsInChildren<Collider>(true)) c->SetEnabled(on);
  for (Canvas* c : marker.GetComponentsInChildren<Canvas>(true)) c->SetEnabled(on);
}

void MarkerEventHandler::Bind(TypeBuilder<MarkerEventHandler>& t) {
  t.Base<Behaviour>()
      .Field("statusFilter", &MarkerEventHandler::statusFilter)
      .Field("markerFound", &MarkerEventHandler::markerFound)
      .Field("markerLost", &MarkerEventHandler::markerLost)
      .State("previousStatus", &MarkerEventHandler::previousStatus)
      .State("newStatus", &MarkerEventHandler::newStatus)
      .State("firstReportReceived", &MarkerEventHandler::firstReportReceived);
}

}  // namespace gemar
