/*
 * Runs small showcase effects that are independent of each other: coroutines that swap or spawn
 * objects between waits, sounds started by contacts or wing beats, and frame-by-frame changes to a
 * material. The classes share no state, only the helpers in this file, which look up the object,
 * source or material at each use. The two cycling coroutines read their list size and index again
 * after a wait, because another call may have changed them meanwhile.
 */
#include "sensations/showcase_effects.h"

#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// Gives null for an object without a Renderer, so code that writes to the material tests the
// result first. The pointer leads into the Renderer component and must not outlive it.
Material* OwnMaterial(GameObject& obj) {
  Renderer* r = obj.GetComponent<Renderer>();
  return r ? &r->material : nullptr;
}

// An empty handle is skipped, so unset list slots and a missing in-between effect need no test at
// the call.
void SetActive(const Handle<GameObject>& h, bool on) {
  if (GameObject* o = h.get()) o->SetActive(on);
}

}  // namespace

// --- Switcher ----------------------------------------------------------------

void Switcher::Switch() {
  if (switchableObjects.empty()) {
    world().log().Warning("Switcher: switchableObjects is empty; nothing to switch", gameObject().Path());
    return;
  }
  StartCoroutine(SwitchNext(), "SwitchNext");
}

Routine Switcher::SwitchNext() {
  int n = static_cast<int>(switchableObjects.size());
  // The range is tested before indexing because id is restored state and the list may be shorter
  // than it was.
  if (id >= 0 && id < n) SetActive(switchableObjects[id], false);
  SetActive(effectinBetween, true);
  co_await WaitForSeconds(static_cast<float>(delay));
  SetActive(effectinBetween, false);
  // The list may have changed during the wait, so its size is read again. An empty one ends the
  // switch before id is used as an index.
  n = static_cast<int>(switchableObjects.size());
  if (n == 0) co_return;
  // Moves on by one and wraps: with 3 objects id goes 0, 1, 2, 0. Any negative result also becomes
  // 0, so id ends up between 0 and n - 1.
  id = id + 1 >= n || id + 1 < 0 ? 0 : id + 1;
  // Overlapping switches each turned one object off and will each turn one on:
  // only the object at `id` stays on, so one alternative shows at a time.
  for (int i = 0; i < n; ++i) SetActive(switchableObjects[i], i == id);
}

void Switcher::Bind(TypeBuilder<Switcher>& t) {
  t.Base<Behaviour>()
      .Field("switchableObjects", &Switcher::switchableObjects)
      .Field("effectinBetween", &Switcher::effectinBetween)
      .Field("delay", &Switcher::delay)
      .State("id", &Switcher::id)
      .Op("Switch", &Switcher::Switch)
      .Check([](const Switcher& s, CheckContext& ctx) {
        if (s.switchableObjects.empty()) ctx.Problem(s, "switchableObjects is empty");
      });
}

// --- PreviewCycle --------------------------------------------------------------

void PreviewCycle::ShowNext() {
  if (previewTemplates.empty()) {
    world().log().Warning("PreviewCycle: previewTemplates is empty; nothing to show", gameObject().Path());
    return;
  }
  StartCoroutine(ShowSequence(), "ShowSequence");
}

// Places the copy at this object's position without rotation. Returns null when the handle is
// empty, which the caller must test before using or destroying the copy.
GameObject* PreviewCycle::SpawnHere(const Handle<GameObject>& original) {
  GameObject* o = original.get();
  if (!o) return nullptr;
  return world().Instantiate(*o, transform().position(), math::Identity(), &transform());
}

// One run takes 14 s: the start effect shows from 0 to 2 s, the preview from 2 to 7 s and the end
// effect from 7 to 9 s, followed by 5 s with nothing new. The waits pass even when an effect is
// not set. Each run destroys only the copies it made itself.
Routine PreviewCycle::ShowSequence() {
  int n = static_cast<int>(previewTemplates.size());
  if (current >= n) current = 0;
  GameObject* start = SpawnHere(startEffect);
  co_await WaitForSeconds(2);
  if (start) world().Destroy(start);
  // A second call within these 2 s has moved `current` on meanwhile: wrap it
  // again before it picks a template.
  n = static_cast<int>(previewTemplates.size());
  if (current >= n || current < 0) current = 0;
  GameObject* copy = n > 0 ? SpawnHere(previewTemplates[current]) : nullptr;
  // Advanced before the 5 s wait, so a call made while this copy is showing goes on to the next
  // template. The value is not wrapped here: with 3 templates it reaches 3 after the last one, and
  // the range checks above bring it back to 0.
  current = current + 1;
  if (copy)
    if (Camera* cam = Camera::main(world())) copy->transform().LookAt(cam->transform().position());
  co_await WaitForSeconds(5);
  if (copy) world().Destroy(copy);
  GameObject* end = SpawnHere(endEffect);
  co_await WaitForSeconds(2);
  if (end) world().Destroy(end);
  co_await WaitForSeconds(5);
}

void PreviewCycle::Bind(TypeBuilder<PreviewCycle>& t) {
  t.Base<Behaviour>()
      .Field("previewTemplates", &PreviewCycle::previewTemplates)
      .Field("startEffect", &PreviewCycle::startEffect)
      .Field("endEffect", &PreviewCycle::endEffect)
      .State("current", &PreviewCycle::current)
      .Op("ShowNext", &PreviewCycle::ShowNext)
      .Check([](const PreviewCycle& p, CheckContext& ctx) {
        if (p.previewTemplates.empty()) ctx.Problem(p, "previewTemplates is empty");
      });
}

// --- sounds ----------------------------------------------------------------------

void SoundTrigger::PlayFirst() {
  // Trigger and collision contacts both end here. The source is looked up at each contact, and
  // without one the contact stays silent.
  if (AudioSource* s = gameObject().GetComponentInChildren<AudioSource>()) s->PlayDelayed(delay);
}

void SoundTrigger::Bind(TypeBuilder<SoundTrigger>& t) {
  t.Base<Behaviour>().Field("ps", &SoundTrigger::ps).Field("delay", &SoundTrigger::delay);
}

namespace {
// Stop comes first so that a beat arriving while the last one still sounds starts it over.
void FromTheStart(const Handle<AudioSource>& h) {
  if (AudioSource* s = h.get()) {
    s->Stop();
    s->Play();
  }
}
}  // namespace

void FlapWingsrScript::wingsUp() { FromTheStart(wingUp); }
void FlapWingsrScript::wingsDown() { FromTheStart(wingDown); }

void FlapWingsrScript::Bind(TypeBuilder<FlapWingsrScript>& t) {
  t.Base<Behaviour>()
      .Field("wingUp", &FlapWingsrScript::wingUp)
      .Field("wingDown", &FlapWingsrScript::wingDown)
      .Op("wingsUp", &FlapWingsrScript::wingsUp)
      .Op("wingsDown", &FlapWingsrScript::wingsDown);
}

// --- materials -------------------------------------------------------------------

void MaterialColorChange::Start() {
  mat = OwnMaterial(gameObject());
  StartCoroutine(Fade());
}

// Takes one step a frame and then ends for good. The time is added before the blend, so the first
// step has already left startColor and the last one reaches a fraction of 1 or slightly more. With
// cycleTime 2, an elapsed time of 0.5 s gives a quarter of the way. A cycleTime of 0 or less never
// enters the loop and leaves the colour alone.
Routine MaterialColorChange::Fade() {
  float elapsed = 0;
  while (elapsed < static_cast<float>(cycleTime)) {
    elapsed += world().time().deltaTime;
    if (Material* m = OwnMaterial(gameObject())) m->color = math::Lerp(startColor, endColor, elapsed / cycleTime);
    co_await NextFrame{};
  }
}

void MaterialColorChange::Bind(TypeBuilder<MaterialColorChange>& t) {
  t.Base<Behaviour>()
      .Field("startColor", &MaterialColorChange::startColor)
      .Field("endColor", &MaterialColorChange::endColor)
      .Field("cycleTime", &MaterialColorChange::cycleTime);
}

void AnimationPlay::Update() { SetSpriteAnimation(colCount, rowCount, rowNumber, colNumber, totalCells, fps); }

// The parameters hide the fields of the same names, so the numbers passed in are the ones used.
// The results in timing, index, size and offset are written to the fields.
void AnimationPlay::SetSpriteAnimation(int colCount, int rowCount, int rowNumber, int colNumber, int totalCells,
                                       int fps) {
  if (colCount <= 0 || rowCount <= 0 || totalCells <= 0) {
    // A sheet without cells: said once, and the texture is left alone.
    if (!warned_) world().log().Warning("AnimationPlay: colCount, rowCount and totalCells must be above 0", gameObject().Path());
    warned_ = true;
    return;
  }
  timing = static_cast<float>(world().time().time);
  // At 10 fps with 4 cells, 1.25 s gives 12.5, cut to 12, and 12 % 4 is cell 0. The check above
  // keeps totalCells from being zero here.
  index = static_cast<int>(timing * fps) % totalCells;
  size = {1.0f / colCount, 1.0f / rowCount};
  int u = index % colCount;
  int v = index / colCount;
  // Rows are counted down from the top by subtracting from 1. In a 4 by 4 sheet of 16 cells with
  // rowNumber and colNumber 0, index 5 gives u = 1 and v = 1, so the offset is (0.25, 0.5).
  offset = {size.x * (colNumber + u), 1 - size.y - size.y * (rowNumber + v)};
  if (Material* m = OwnMaterial(gameObject())) {
    m->textureOffset = offset;
    m->textureScale = size;
  }
}

void AnimationPlay::Bind(TypeBuilder<AnimationPlay>& t) {
  t.Base<Behaviour>()
      .Field("colCount", &AnimationPlay::colCount)
      .Field("rowCount", &AnimationPlay::rowCount)
      .Field("rowNumber", &AnimationPlay::rowNumber)
      .Field("colNumber", &AnimationPlay::colNumber)
      .Field("totalCells", &AnimationPlay::totalCells)
      .Field("fps", &AnimationPlay::fps)
      .State("offset", &AnimationPlay::offset)
      .State("size", &AnimationPlay::size)
      .State("index", &AnimationPlay::index)
      .State("timing", &AnimationPlay::timing)
      .Check([](const AnimationPlay& a, CheckContext& ctx) {
        // The same condition that makes SetSpriteAnimation give up while running, so the two must
        // change together.
        if (a.colCount <= 0 || a.rowCount <= 0 || a.totalCells <= 0)
          ctx.Problem(a, "colCount, rowCount and totalCells must be above 0");
      });
}

void TimedDestroy::Start() { world().Destroy(&gameObject(), 2); }
void TimedDestroy::Bind(TypeBuilder<TimedDestroy>& t) { t.Base<Behaviour>(); }

void ScrollText::Update() {
  // The division by 10 makes a scrollSpeed of 0.5 move the offset by 0.05 a second. Summing per
  // frame keeps the texture from jumping when the speed changes.
  offset += world().time().deltaTime * scrollSpeed / 10;
  if (Material* m = OwnMaterial(gameObject())) m->textureOffset = {offset, 0};
}

void ScrollText::Bind(TypeBuilder<ScrollText>& t) {
  t.Base<Behaviour>().Field("scrollSpeed", &ScrollText::scrollSpeed).State("offset", &ScrollText::offset);
}

}  // namespace gemar
