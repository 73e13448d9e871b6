/*
 * Keeps two counters, lives for display and negativeHitLimit for ending the game, and moves them
 * together on trigger contacts. A spark lowers both at once, but ElctroHit shows the number and
 * tests for the end half a second later; a good touch does all its work after the delay, in
 * PositiveHit.
 */
#include "games/water/ice_wand.h"

#include <fmt/format.h>

#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

void IceWand::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Enemy")) {
    --lives;
    --negativeHitLimit;
    EffectOnWand(particleEffectElectric);
    // Spelled exactly like the Op in Bind; change the two together.
    Invoke("ElctroHit", kHitDelay);
  } else {
    Invoke("PositiveHit", kHitDelay);
  }
}

void IceWand::PositiveHit() {
  ++lives;
  ++negativeHitLimit;
  ShowLives();
  EffectOnWand(particleEffectPositive);
}

void IceWand::ElctroHit() {
  ShowLives();
  // From 5 lives and a limit of 4, the fifth unanswered spark leaves 0 lives and a limit of -1,
  // which ends the game.
  if (negativeHitLimit < 0) GameOver();
}

void IceWand::GameOver() {
  SceneManager& scenes = world().scenes();
  scenes.LoadScene(scenes.GetActiveScene().buildIndex + 1);
}

void IceWand::ShowLives() {
  if (Text* text = livesText.get()) text->text = fmt::format("{}", lives);
}

void IceWand::EffectOnWand(const Handle<GameObject>& effect) {
  if (GameObject* e = effect.get()) world().Instantiate(*e, transform().position(), math::Identity(), &transform());
}

void IceWand::Bind(TypeBuilder<IceWand>& t) {
  t.Base<Behaviour>()
      .Field("particleEffectElectric", &IceWand::particleEffectElectric)
      .Field("particleEffectPositive", &IceWand::particleEffectPositive)
      .Field("livesText", &IceWand::livesText)
      .State("lives", &IceWand::lives)
      .State("negativeHitLimit", &IceWand::negativeHitLimit)
      .Op("PositiveHit", &IceWand::PositiveHit)
      .Op("ElctroHit", &IceWand::ElctroHit)
      .Op("GameOver", &IceWand::GameOver);
}

}  // namespace gemar
