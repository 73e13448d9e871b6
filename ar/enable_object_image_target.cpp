#include "ar/enable_object_image_target.h"

#include "platform/reflect/bind.h"

namespace gemar {

void EnableObjectImageTarget::Start() {
  MarkerEventHandler::Start();
  SetShown(false);
}

void EnableObjectImageTarget::OnMarkerFound() {
  MarkerEventHandler::OnMarkerFound();
  SetShown(true);
}

void EnableObjectImageTarget::OnMarkerLost() {
  MarkerEventHandler::OnMarkerLost();
  SetShown(false);
}

// An unset or destroyed object is a scene error that `gemar check` reports;
// at run time it is passed over.
void EnableObjectImageTarget::SetShown(bool shown) {
  if (GameObject* obj = objectToEnable.get()) obj->SetActive(shown);
}

void EnableObjectImageTarget::Bind(TypeBuilder<EnableObjectImageTarget>& t) {
  t.Base<MarkerEventHandler>().Required("objectToEnable", &EnableObjectImageTarget::objectToEnable);
}

}  // namespace gemar
