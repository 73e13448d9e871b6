/*
 * Steps a model through its animations one at a time, with a caption and a sound. Start looks up
 * the animator and marker handler and hooks up the events; from then on finding the marker,
 * pressing the button or releasing a tap starts a NextAnimation coroutine. These coroutines share
 * currentAnimId and wait a frame midway, so they can interleave. The tracking flag, set by
 * TargetFound and cleared by TargetLost, gates the taps.
 */
#include "sensations/animate_automatic.h"

#include "platform/input/input.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"

namespace gemar {

void AnimateAutomatic::Start() {
  // One below the first clip, so the first advance lands on 0.
  currentAnimId = -1;
  anim = gameObject().GetComponentInChildren<Animator>();
  animationCount = 0;
  // Counted once: WrapId relies on this number, while Clip checks against the animator's current
  // list.
  if (Animator* a = anim.get()) animationCount = static_cast<int>(a->animationClips().size());
  else missing_.Report(*this, "anim", "is missing: no Animator on this object or below, so nothing is animated");
  markerEventHandler = gameObject().GetComponentInParent<MarkerEventHandler>();
  if (MarkerEventHandler* handler = markerEventHandler.get()) {
    handler->markerFound.AddListener(this, [this] { TargetFound(); });
    handler->markerLost.AddListener(this, [this] { TargetLost(); });
  } else {
    missing_.Report(*this, "markerEventHandler", "is missing: no MarkerEventHandler above this object, so the marker does not drive the cycle");
  }
  // A press of the button does everything that finding the marker does.
  if (Button* b = btn.get()) b->onClick.AddListener(this, [this] { TargetFound(); });
}

void AnimateAutomatic::Update() {
  // A release while a UI element is selected belongs to that element (the
  // button just pressed), not to a tap on the screen.
  if (world().ui().currentSelectedGameObject() == nullptr && tapActive && tracking &&
      world().input().PrimaryReleasedThisFrame())
    StartAdvance();
}

void AnimateAutomatic::TargetFound() {
  if (AudioSource* s = soundEffect.get()) s->Play();  // Play restarts from the beginning
  // TargetLost disables the animator, so it is enabled again before the advance is started.
  if (Animator* a = anim.get()) a->SetEnabled(true);
  tracking = true;
  StartAdvance();
  if (Button* b = btn.get()) b->gameObject().SetActive(true);
}

void AnimateAutomatic::TargetLost() {
  if (AudioSource* s = soundEffect.get()) s->Stop();
  if (Animator* a = anim.get()) a->SetEnabled(false);
  // Blocks taps in Update; an advance already waiting for its next frame is not cancelled here.
  tracking = false;
  if (Button* b = btn.get()) b->gameObject().SetActive(false);
}

void AnimateAutomatic::StartAdvance() { StartCoroutine(NextAnimation(), "NextAnimation"); }

Routine AnimateAutomatic::NextAnimation() {
  ++currentAnimId;
  if (ordered) {
    // The very first advance (from -1 to 0) shows the controller's entry state.
    if (currentAnimId > 0)
      if (Animator* a = anim.get()) a->SetBool("Next", true);
    // The flag stays up across one frame so the animator can see it, then drops, so one advance
    // asks for one transition.
    co_await NextFrame{};
    if (Animator* a = anim.get()) a->SetBool("Next", false);
    // Both checks get the id before it wraps: with 3 clips, a lone advance from 2 passes 3, and
    // only then does WrapId make it 0.
    if (SequenceAnimateAutomatic* seq = sequenceAnimateAutomatic.get()) seq->Check(currentAnimId);
    if (AnimateScreenToGem* move = animateScreenToGem.get()) move->Check(currentAnimId);
  } else {
    // Wrapped before the lookup, since Clip gives null for an id past the end and nothing would
    // play.
    WrapId();
    if (const AnimationClip* clip = Clip(currentAnimId))
      if (Animator* a = anim.get()) a->Play(clip->name);
    co_await NextFrame{};
  }
  // Needed again after the wait, when another advance may have raised the shared id.
  WrapId();
  ShowCaption();
}

// At or above the count, not only at it: advances that overlap each add one
// before the first of them wraps, and the id must never point past the clips.
void AnimateAutomatic::WrapId() {
  // With no clips the count is 0, so the id returns to 0 after an advance.
  if (currentAnimId >= animationCount) currentAnimId = 0;
}

void AnimateAutomatic::ShowCaption() {
  Button* b = btn.get();
  if (!b) return;
  const AnimationClip* clip = Clip(currentAnimId);
  if (!clip) return;  // a controller without clips names nothing
  if (Text* label = CaptionLabel(*b)) label->text = UpperCase(clip->name);
  else missing_.Report(*this, "btn", "has no Text label, so there is no caption");
}

const AnimationClip* AnimateAutomatic::Clip(int index) const {
  Animator* a = anim.get();
  if (!a) return nullptr;
  const auto& clips = a->animationClips();
  if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
  return &clips[static_cast<size_t>(index)];
}

void AnimateAutomatic::Hide() {
  // Lowers the flag in case an advance is between raising and clearing it.
  if (Animator* a = anim.get()) a->SetBool("Next", false);
  // Touches direct children only; this object itself is not deactivated.
  for (Transform* child : transform().children()) child->gameObject().SetActive(false);
}

void AnimateAutomatic::Show() {
  // Turns on every direct child, also one that was off before Hide.
  for (Transform* child : transform().children()) child->gameObject().SetActive(true);
}

void AnimateAutomatic::Bind(TypeBuilder<AnimateAutomatic>& t) {
  t.Base<Behaviour>()
      .State("anim", &AnimateAutomatic::anim)
      .State("animationCount", &AnimateAutomatic::animationCount)
      .State("currentAnimId", &AnimateAutomatic::currentAnimId)
      .State("markerEventHandler", &AnimateAutomatic::markerEventHandler)
      .Field("btn", &AnimateAutomatic::btn)
      .Field("tapActive", &AnimateAutomatic::tapActive)
      .Field("ordered", &AnimateAutomatic::ordered)
      .State("tracking", &AnimateAutomatic::tracking)
      .Field("animateScreenToGem", &AnimateAutomatic::animateScreenToGem)
      .Field("sequenceAnimateAutomatic", &AnimateAutomatic::sequenceAnimateAutomatic)
      .Field("soundEffect", &AnimateAutomatic::soundEffect)
      .Op("TargetFound", &AnimateAutomatic::TargetFound)
      .Op("TargetLost", &AnimateAutomatic::TargetLost)
      .Op("NextAnimation", &AnimateAutomatic::NextAnimation)
      .Op("Hide", &AnimateAutomatic::Hide)
      .Op("Show", &AnimateAutomatic::Show);
}

}  // namespace gemar
