/*
 * Turns marker status changes into showing and hiding scene objects, by two routes.
 * ToggleActivationInstructions subscribes to its ImageTarget and filters repeated reports against
 * `last_`; the variants are driven by MarkerEventHandler and compare the two statuses they are
 * handed. Both routes end in OnMarkerStatusChanged, where Seen separates found from lost and the
 * helpers apply each step, skipping those whose reference is unset.
 */
#include "ar/toggle_activation_instructions.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// A move from Detected to Tracked is a change between two seen statuses, so the found steps run
// again and the sound's Play is called a second time.
bool Seen(TrackingStatus s) {
  return s == TrackingStatus::Detected || s == TrackingStatus::Tracked || s == TrackingStatus::ExtendedTracked;
}

// A missing required object is a scene fault that `gemar check` names; at run
// time the step is skipped with one log line.
template <class T>
GameObject* Need(Component& self, const Handle<T>& h, const char* field) {
  if (T* v = h.get()) {
    // A GameObject handle gives the object itself, a component handle such as changeBtn the object
    // it sits on, so either kind can be fed to SetActive.
    if constexpr (std::is_same_v<T, GameObject>) return v;
    else return &v->gameObject();
  }
  self.world().log().Warning(std::string(self.type().name) + ": " + field + " is not set; that step is skipped",
                             self.gameObject().Path());
  return nullptr;
}

void SetActive(GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}

void PlaySound(const Handle<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->Play();
}

}  // namespace

// --- ToggleActivationInstructions -------------------------------------------

void ToggleActivationInstructions::Start() {
  ImageTarget* target = gameObject().GetComponent<ImageTarget>();
  if (!target) return;
  // Kept so that OnDestroy can unsubscribe, since the handler below captures `this`. Without an
  // ImageTarget the handle stays empty and OnDestroy does nothing.
  marker = target;
  // The status at start is the baseline: if the marker is already Tracked here, a first report of
  // Tracked causes no reaction.
  last_ = target->status();
  target->Subscribe(this, [this](TrackingStatus s) {
    if (s == last_) return;
    TrackingStatus previous = last_;
    // Updated before the reaction, so a report of the same status arriving during it is dropped as
    // a repeat.
    last_ = s;
    OnMarkerStatusChanged(previous, s);
  });
}

void ToggleActivationInstructions::OnDestroy() {
  if (ImageTarget* t = marker.get()) t->Unsubscribe(this);
}

// Loss brings back only the hint; textInfo and changeBtn are left as they are.
void ToggleActivationInstructions::OnMarkerStatusChanged(TrackingStatus, TrackingStatus s) {
  if (!Seen(s)) {
    SetActive(Need(*this, instuctions, "instuctions"), true);
    return;
  }
  PlaySound(audioSource);
  SetActive(textInfo.get(), true);
  SetActive(Need(*this, changeBtn, "changeBtn"), true);
  SetActive(Need(*this, instuctions, "instuctions"), false);
}

void ToggleActivationInstructions::Bind(TypeBuilder<ToggleActivationInstructions>& t) {
  t.Base<Behaviour>()
      .Required("instuctions", &ToggleActivationInstructions::instuctions)
      .Field("textInfo", &ToggleActivationInstructions::textInfo)
      .Required("changeBtn", &ToggleActivationInstructions::changeBtn)
      .Field("audioSource", &ToggleActivationInstructions::audioSource)
      .State("marker", &ToggleActivationInstructions::marker);
}

// --- the marker-handler variants ----------------------------------------------

void InstructionsOverlay::Start() {
  MarkerEventHandler::Start();
  marker = gameObject().GetComponent<ImageTarget>();
}

// The base step first (found / lost, content on or off), then the overlay,
// only when the status changed.
void InstructionsOverlay::OnTrackableStatusChanged(TrackingStatus previous, TrackingStatus next) {
  MarkerEventHandler::OnTrackableStatusChanged(previous, next);
  if (next != previous) OnMarkerStatusChanged(previous, next);
}

void InstructionsOverlay::Bind(TypeBuilder<InstructionsOverlay>& t) {
  t.Base<MarkerEventHandler>()
      .Required("instuctions", &InstructionsOverlay::instuctions)
      .Field("audioSource", &InstructionsOverlay::audioSource)
      .State("marker", &InstructionsOverlay::marker);
}

void ToggleActivationInstructionsMain::Start() {
  // Must come first, as it fills `marker`. The log line below then tells that the object carries
  // an ImageTarget, not that the camera sees it.
  InstructionsOverlay::Start();
  if (ImageTarget* t = marker.get()) world().log().Write("Trackable " + t->marker + " found");
}

void ToggleActivationInstructionsMain::OnMarkerStatusChanged(TrackingStatus, TrackingStatus s) {
  if (!Seen(s)) {
    SetActive(Need(*this, instuctions, "instuctions"), true);
    return;
  }
  SetActive(Need(*this, instuctions, "instuctions"), false);
  SetActive(showOnPlay.get(), true);
  PlaySound(audioSource);
}

void ToggleActivationInstructionsMain::Bind(TypeBuilder<ToggleActivationInstructionsMain>& t) {
  t.Base<InstructionsOverlay>().Field("showOnPlay", &ToggleActivationInstructionsMain::showOnPlay);
}

// Takes the same steps as the Main variant, plus a log line on each change to an unseen status.
void ToggleActivationInstructionsPaint::OnMarkerStatusChanged(TrackingStatus, TrackingStatus s) {
  if (!Seen(s)) {
    SetActive(Need(*this, instuctions, "instuctions"), true);
    world().log().Write("lost tracking!!!!!!!!!!");
    return;
  }
  SetActive(Need(*this, instuctions, "instuctions"), false);
  SetActive(showOnPlay.get(), true);
  PlaySound(audioSource);
}

void ToggleActivationInstructionsPaint::Bind(TypeBuilder<ToggleActivationInstructionsPaint>& t) {
  t.Base<InstructionsOverlay>().Field("showOnPlay", &ToggleActivationInstructionsPaint::showOnPlay);
}

// Unlike the other overlays, this one also hides changeBtn on loss.
void ToggleActivationInstructionsSensation::OnMarkerStatusChanged(TrackingStatus, TrackingStatus s) {
  if (!Seen(s)) {
    SetActive(Need(*this, instuctions, "instuctions"), true);
    SetActive(Need(*this, changeBtn, "changeBtn"), false);
    return;
  }
  PlaySound(audioSource);
  SetActive(Need(*this, changeBtn, "changeBtn"), true);
  SetActive(Need(*this, instuctions, "instuctions"), false);
}

void ToggleActivationInstructionsSensation::Bind(TypeBuilder<ToggleActivationInstructionsSensation>& t) {
  t.Base<InstructionsOverlay>().Required("changeBtn", &ToggleActivationInstructionsSensation::changeBtn);
}

}  // namespace gemar
