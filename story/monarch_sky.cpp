/*
 * Plays a round in which the monarch meets things by trigger: an object tagged "Enemy" costs a
 * hit, and whatever else touches it counts as a meal. OnTriggerEnter raises the animation flag and
 * shows the effect at once, then Invoke runs Hit or HasEaten later to lower the flag and check for
 * the end.
 */
#include "story/monarch_sky.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

// Replaces the value the bound field held before the start.
void MonarchSky::Start() { negativeHitLimit = 3; }

void MonarchSky::SetFlag(const char* name, bool on) {
  if (auto* a = gameObject().GetComponent<Animator>()) a->SetBool(name, on);
}

void MonarchSky::Show(const Handle<GameObject>& effect) {
  if (GameObject* model = effect.get())
    world().Instantiate(*model, transform().position(), math::Identity(), &transform());
}

void MonarchSky::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Enemy")) {
    // The hit is counted at the touch but judged in Hit, so the third one ends the round 0.5 s
    // later, after its animation has shown.
    --negativeHitLimit;
    SetFlag("hit", true);
    Show(negativeEffect);
    Invoke("Hit", 0.5f);
  } else {
    SetFlag("eat", true);
    Show(particleEffect);
    Invoke("HasEaten", 1);
  }
}

void MonarchSky::HasEaten() {
  SetFlag("eat", false);
  // The score goes up 1 s after the touch, and also when there is no text to show it.
  ++score;
  if (Text* t = scoreText.get()) t->text = std::to_string(score);
  if (score >= kMealsToFinish) GameOver();
}

void MonarchSky::Hit() {
  SetFlag("hit", false);
  if (negativeHitLimit <= 0) GameOver();
}

// Reached by enough meals as well as by too many hits; both lead to the next scene in build order.
void MonarchSky::GameOver() { world().scenes().LoadScene(world().scenes().GetActiveScene().buildIndex + 1); }

void MonarchSky::Bind(TypeBuilder<MonarchSky>& t) {
  t.Base<Behaviour>()
      .Field("particleEffect", &MonarchSky::particleEffect)
      .Field("negativeEffect", &MonarchSky::negativeEffect)
      .Field("scoreText", &MonarchSky::scoreText)
      .Field("score", &MonarchSky::score)
      .Field("negativeHitLimit", &MonarchSky::negativeHitLimit)
      .Op("HasEaten", &MonarchSky::HasEaten)
      .Op("Hit", &MonarchSky::Hit)
      .Op("GameOver", &MonarchSky::GameOver);
}

}  // namespace gemar
