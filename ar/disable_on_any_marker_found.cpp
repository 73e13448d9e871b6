#include "ar/disable_on_any_marker_found.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void DisableOnAnyMarkerFound::Start() {
  // Only the handlers on active objects now: later or inactive ones are not heard.
  for (MarkerEventHandler* handler : world().FindObjectsOfType<MarkerEventHandler>()) {
    markerHandlers.emplace_back(handler);
    handler->markerFound.AddListener(this, [this] { DisableObject(); });
  }
}

void DisableOnAnyMarkerFound::DisableObject() { gameObject().SetActive(false); }

void DisableOnAnyMarkerFound::Bind(TypeBuilder<DisableOnAnyMarkerFound>& t) {
  t.Base<Behaviour>().State("markerHandlers", &DisableOnAnyMarkerFound::markerHandlers);
}

}  // namespace gemar
