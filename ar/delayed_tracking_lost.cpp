#include "ar/delayed_tracking_lost.h"

#include "platform/input/input.h"
#include "platform/reflect/bind.h"
#include "platform/render/particle_system.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

void HideAll(const std::vector<Handle<GameObject>>& items) {
  for (auto& item : items)
    if (GameObject* obj = item.get()) obj->SetActive(false);
}

// Moves `counter` to the next item that still exists (wrapping to 0) and shows
// it. With no such item nothing is shown and `counter` keeps its value, so an
// empty list never indexes item 0.
void ShowNext(const std::vector<Handle<GameObject>>& items, int& counter) {
  const int n = static_cast<int>(items.size());
  for (int step = 1; step <= n; ++step) {
    int next = (counter + step) % n;
    if (GameObject* obj = items[static_cast<size_t>(next)].get()) {
      counter = next;
      obj->SetActive(true);
      return;
    }
  }
}

GameObject* ItemAt(const std::vector<Handle<GameObject>>& items, int counter) {
  if (counter < 0 || counter >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<size_t>(counter)].get();
}

// The item's own effects and those of its active descendants, depth first.
void CollectEffects(GameObject& obj, std::vector<ParticleSystem*>& out) {
  for (ParticleSystem* p : obj.GetComponents<ParticleSystem>()) out.push_back(p);
  for (Transform* child : obj.transform().children())
    if (child->gameObject().activeSelf()) CollectEffects(child->gameObject(), out);
}

// A newly shown item's effects start from empty instead of carrying on with
// the particles they had when the item was last hidden.
void RestartEffects(GameObject* item) {
  if (!item) return;
  std::vector<ParticleSystem*> effects;
  CollectEffects(*item, effects);
  for (ParticleSystem* p : effects) {
    p->Simulate(0, true, true);
    p->Play();
  }
}

void CheckNotEmpty(const std::vector<Handle<GameObject>>& items, const Component& c, CheckContext& ctx) {
  if (items.empty()) ctx.Problem(c, "showItem is empty: nothing is shown when the marker is found");
}

}  // namespace

void DelayedTrackingLost::Awake() { HideItem(); }

void DelayedTrackingLost::Update() {
  if (tracking && tapEnabled && world().input().PrimaryReleasedThisFrame()) {
    HideItem();
    ShowNew();
  }
}

void DelayedTrackingLost::OnMarkerFound() {
  MarkerEventHandler::OnMarkerFound();
  tracking = true;
  ShowNew();
}

void DelayedTrackingLost::OnMarkerLost() {
  MarkerEventHandler::OnMarkerLost();
  tracking = false;
  HideItem();
}

void DelayedTrackingLost::HideItem() { HideAll(showItem); }

void DelayedTrackingLost::ShowNew() {
  ShowNext(showItem, counter);
  ResetParticles();
}

void DelayedTrackingLost::ResetParticles() { RestartEffects(ItemAt(showItem, counter)); }

void DelayedTrackingLost::Bind(TypeBuilder<DelayedTrackingLost>& t) {
  t.Base<MarkerEventHandler>()
      .Field("tapEnabled", &DelayedTrackingLost::tapEnabled)
      .Field("showItem", &DelayedTrackingLost::showItem)
      .State("counter", &DelayedTrackingLost::counter)
      .State("tracking", &DelayedTrackingLost::tracking)
      .Check([](const DelayedTrackingLost& c, CheckContext& ctx) { CheckNotEmpty(c.showItem, c, ctx); });
}

void DelayedTrackingLostSensation::Awake() { HideAll(showItem); }

void DelayedTrackingLostSensation::OnMarkerFound() {
  MarkerEventHandler::OnMarkerFound();
  ShowNew();
}

void DelayedTrackingLostSensation::OnMarkerLost() {
  MarkerEventHandler::OnMarkerLost();
  HideItem();
}

// Only the item shown last; before the first find (counter -1) nothing.
void DelayedTrackingLostSensation::HideItem() {
  if (GameObject* item = ItemAt(showItem, counter)) item->SetActive(false);
}

void DelayedTrackingLostSensation::ShowNew() {
  ShowNext(showItem, counter);
  ResetParticles();
}

void DelayedTrackingLostSensation::ResetParticles() { RestartEffects(ItemAt(showItem, counter)); }

void DelayedTrackingLostSensation::Bind(TypeBuilder<DelayedTrackingLostSensation>& t) {
  t.Base<MarkerEventHandler>()
      .Field("showItem", &DelayedTrackingLostSensation::showItem)
      .State("counter", &DelayedTrackingLostSensation::counter)
      .Check([](const DelayedTrackingLostSensation& c, CheckContext& ctx) { CheckNotEmpty(c.showItem, c, ctx); });
}

}  // namespace gemar
