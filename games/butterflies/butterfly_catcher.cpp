/*
 * Asks for one butterfly colour at a time and judges each butterfly that enters the catcher's
 * volume. Ask shows the colour of template colorId on the glow ring, and OnTriggerEnter compares a
 * butterfly with that ring. A wrong colour spins the flower and costs a life; a right one scores,
 * holds the butterfly and closes the catcher through catched. After kCatchSeconds Release moves on
 * to the next colour and opens it again, until the templates run out.
 */
#include "games/butterflies/butterfly_catcher.h"

#include <cmath>

#include "games/scoring/score_manager.h"
#include "games/scoring/timer.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "story/global_flock.h"
#include "story/monarch_flock.h"

namespace gemar {

namespace {

// All four channels, alpha included, must agree within kEpsilon; exact equality would be too
// strict for floats.
bool SameColour(Color a, Color b) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(a[i] - b[i]) > math::kEpsilon) return false;
  return true;
}

}  // namespace

void ButterflyFlower::Awake() { animator = gameObject().GetComponent<Animator>(); }

// Raises the animator's Spin flag for about one frame: Reset lowers it again on the next, so one
// call does not keep the flower spinning.
void ButterflyFlower::Spin() {
  spin = true;
  if (Animator* a = animator.get()) a->SetBool("Spin", true);
  StartCoroutine(Reset(), "Reset");
}

Routine ButterflyFlower::Reset() {
  co_await NextFrame{};
  if (Animator* a = animator.get()) a->SetBool("Spin", false);
}

void ButterflyFlower::Bind(TypeBuilder<ButterflyFlower>& t) {
  t.Base<Behaviour>()
      .State("spin", &ButterflyFlower::spin)
      .State("animator", &ButterflyFlower::animator)
      .Op("Spin", &ButterflyFlower::Spin)
      .Op("Reset", &ButterflyFlower::Reset);
}

int ButterflyCatcher::ColourCount() const {
  GlobalFlock* flock = globalFlock.get();
  return flock ? static_cast<int>(flock->butterflyTemplates.size()) : 0;
}

// Writes out only when it returns true; on failure the caller's colour is left untouched and the
// cause is reported.
bool ButterflyCatcher::ColourOf(int i, Color& out) {
  GlobalFlock* flock = globalFlock.get();
  if (!flock) {
    missing_.Report(*this, "globalFlock", "is not set: the catcher has no colours and ignores every butterfly");
    return false;
  }
  if (i < 0 || i >= ColourCount()) {
    missing_.Report(*this, "globalFlock", "has no butterflyTemplates: the catcher ignores every butterfly");
    return false;
  }
  GameObject* model = flock->butterflyTemplates[static_cast<size_t>(i)].get();
  // The colour belongs to the MonarchFlock on the template, so an empty template slot fails in the
  // same way as one without that component.
  MonarchFlock* kind = model ? model->GetComponent<MonarchFlock>() : nullptr;
  if (!kind) {
    missing_.Report(*this, "globalFlock", "has a template without MonarchFlock: its colour cannot be asked");
    return false;
  }
  out = kind->mainColor;
  return true;
}

void ButterflyCatcher::Ask(int i) {
  Color tint;
  if (!ColourOf(i, tint)) return;
  if (Renderer* ring = glowRing.get()) ring->material.SetColor(kTint, tint);
  else missing_.Report(*this, "glowRing");
  // The bar takes the tint's red, green and blue but is always opaque, whatever the tint's alpha.
  if (Image* bar = colorFiller.get()) bar->color = Color(tint.r, tint.g, tint.b, 1);
}

// The first colour is asked here, so the ring is tinted before it is compared with anything.
void ButterflyCatcher::Start() {
  scoreManager = world().FindObjectOfType<ScoreManager>();
  timer = world().FindObjectOfType<Timer>();
  Ask(colorId);
}

void ButterflyCatcher::OnTriggerEnter(Collider& other) {
  // While a butterfly is held, and for good after the last colour, touches cost and score nothing.
  if (catched) return;
  // Only butterflies are compared: a bug or the flower itself touching the
  // volume is not a catch, right or wrong.
  MonarchFlock* butterfly = other.gameObject().GetComponentInParent<MonarchFlock>();
  if (!butterfly) return;
  Color asked;
  Renderer* ring = glowRing.get();
  if (!ring) {
    missing_.Report(*this, "glowRing", "is not set: the catcher cannot tell the asked colour");
    return;
  }
  if (!ColourOf(colorId, asked)) return;
  // ColourOf served only to make sure a valid colour is being asked. The tint the ring shows
  // decides the match.
  asked = ring->material.GetColor(kTint);
  if (AudioSource* sound = catchSound.get()) sound->PlayDelayed(1);
  ScoreManager* manager = scoreManager.get();
  // A wrong butterfly leaves catched false, so the catcher stays open and the next wrong one costs
  // another life.
  if (!SameColour(butterfly->mainColor, asked)) {
    if (ButterflyFlower* f = flower.get()) f->Spin();
    else missing_.Report(*this, "flower");
    if (manager) manager->LostLive();
    else missing_.Report(*this, "scoreManager", "is not in the scene: no life is lost");
    return;
  }
  if (manager) manager->IncreaseScore();
  else missing_.Report(*this, "scoreManager", "is not in the scene: no point is scored");
  if (GameObject* model = effect.get()) {
    if (GameObject* copy = world().Instantiate(*model, &transform())) {
      copy->transform().localPosition = {0, 0, 0};
      copy->transform().localRotation = math::Identity();
    }
  }
  // Set before the butterfly is attached and landed, so that no second one is accepted until
  // Release.
  catched = true;
  GameObject& caught = butterfly->gameObject();
  catchedObject = &caught;
  caught.transform().SetParent(&transform(), true);
  // The landing point is set before Land is called, so the butterfly has this catcher as its goal
  // when it lands.
  butterfly->landingPoint = &gameObject();
  butterfly->Land();
  // Nothing here switches this collider on again, so the butterfly does not count as a new touch
  // once Release reopens the catcher.
  other.SetEnabled(false);
  butterfly->EmitEffect(&gameObject());
  if (colorFiller) StartCoroutine(FillColorIndicator(), "FillColorIndicator");
  // The fill routine and this call both run for kCatchSeconds, so the bar is full at about the
  // time the catcher reopens.
  Invoke("Release", kCatchSeconds);
}

// Widens the bar from 0 to full. A frame lasting a tenth of kCatchSeconds adds 0.1, and the last
// step can end slightly above 1. The bar is looked up again each frame because it may vanish
// during the wait.
Routine ButterflyCatcher::FillColorIndicator() {
  float x = 0;
  if (Image* bar = colorFiller.get()) bar->transform().localScale = {0, 1, 1};
  while (x < 1) {
    x += world().time().deltaTime / kCatchSeconds;
    if (Image* bar = colorFiller.get()) bar->transform().localScale = {x, 1, 1};
    co_await NextFrame{};
  }
}

void ButterflyCatcher::Release() {
  ++colorId;
  // With three templates the ids are 0, 1 and 2; the third release makes colorId 3 and returns
  // here, leaving catched true and the butterfly attached.
  if (colorId >= ColourCount()) return;  // every colour caught: the catcher stays full
  Ask(colorId);
  // Cleared only after Ask has tinted the ring, so a touch is not compared with the previous
  // colour.
  catched = false;
  if (GameObject* caught = catchedObject.get()) caught->transform().SetParent(nullptr, true);
}

void ButterflyCatcher::Bind(TypeBuilder<ButterflyCatcher>& t) {
  t.Base<Behaviour>()
      .State("catched", &ButterflyCatcher::catched)
      .State("catchedObject", &ButterflyCatcher::catchedObject)
      .Field("effect", &ButterflyCatcher::effect)
      .State("scoreManager", &ButterflyCatcher::scoreManager)
      .State("timer", &ButterflyCatcher::timer)
      .Required("globalFlock", &ButterflyCatcher::globalFlock)
      .Field("catchSound", &ButterflyCatcher::catchSound)
      .Required("glowRing", &ButterflyCatcher::glowRing)
      .State("colorId", &ButterflyCatcher::colorId)
      .Required("flower", &ButterflyCatcher::flower)
      .Field("colorFiller", &ButterflyCatcher::colorFiller)
      .Op("Release", &ButterflyCatcher::Release)
      .Op("FillColorIndicator", &ButterflyCatcher::FillColorIndicator)
      .Check([](const ButterflyCatcher& c, CheckContext& ctx) {
        // Covers only a flock with an empty list; the reference itself is marked Required above.
        GlobalFlock* flock = c.globalFlock.get();
        if (flock && flock->butterflyTemplates.empty())
          ctx.Problem(c, "globalFlock has no butterflyTemplates: there is no colour to ask for");
      });
}

}  // namespace gemar
