/*
 * Runs a chain of crystals: touching one gives a point and extra time, makes the manager place the
 * next, then hides the touched one and removes it a little later. Cristal looks up its three
 * partners in Start and uses them in OnTriggerEnter, where an absent one is reported and the other
 * steps still run. CristalManager's currentId walks through spawnPoints in a ring.
 */
#include "games/water/cristal.h"

#include "games/scoring/scene_checks.h"
#include "games/scoring/score_manager.h"
#include "games/scoring/timer.h"
#include "platform/reflect/bind.h"
#include "platform/render/renderer.h"
#include "platform/run/spawn.h"
#include "platform/run/world.h"

namespace gemar {

// A search that finds nothing is not reported here but at the touch, when the partner is needed.
void Cristal::Start() {
  cristalManager = world().FindObjectOfType<CristalManager>();
  scoreManager = world().FindObjectOfType<ScoreManager>();
  timer = world().FindObjectOfType<Timer>();
}

// Whatever collider enters counts; which one it is is not examined.
void Cristal::OnTriggerEnter(Collider&) {
  if (ScoreManager* manager = scoreManager.get()) manager->IncreaseScore();
  else missing_.Report(*this, "scoreManager", "found no ScoreManager in the scene");
  if (Timer* clock = timer.get()) clock->AddTime(kAddedSeconds);
  else missing_.Report(*this, "timer", "found no Timer in the scene");
  if (CristalManager* manager = cristalManager.get()) manager->SpawnNext();
  else missing_.Report(*this, "cristalManager", "found no CristalManager in the scene");
  // Hidden before the effect is added, so the search cannot pick a renderer in the new copy. The
  // object itself stays until the delayed Destroy below, because the effect is attached to its
  // transform.
  if (Renderer* shown = gameObject().GetComponentInChildren<Renderer>()) shown->SetEnabled(false);
  if (GameObject* e = effect.get()) {
    GameObject* copy = world().Instantiate(*e, &transform());
    copy->transform().localPosition = {0, 0, 0};
    copy->transform().localRotation = math::Identity();
  }
  world().Destroy(&gameObject(), kRemoveSeconds);
}

void Cristal::Bind(TypeBuilder<Cristal>& t) {
  t.Base<Behaviour>()
      .State("cristalManager", &Cristal::cristalManager)
      .Field("effect", &Cristal::effect)
      .State("scoreManager", &Cristal::scoreManager)
      .State("timer", &Cristal::timer)
      .Check([](const Cristal& s, CheckContext& ctx) {
        // The three handles are filled in Start, so the check looks for the types in the scene
        // instead of testing the handles.
        const TypeRegistry& types = RegistryOf(s.world());
        if (!SceneHas(ctx, types.Of<ScoreManager>())) ctx.Problem(s, "the scene has no ScoreManager to give the point");
        if (!SceneHas(ctx, types.Of<Timer>())) ctx.Problem(s, "the scene has no Timer to give the extra seconds");
        if (!SceneHas(ctx, types.Of<CristalManager>())) ctx.Problem(s, "the scene has no CristalManager to place the next crystal");
      });
}

void CristalManager::SpawnNext() {
  // Moves on before placing: from 0 with three points, successive calls use points 1, 2 and 0. The
  // index advances even when the spawn below fails.
  ++currentId;
  if (currentId >= static_cast<int>(spawnPoints.size())) currentId = 0;
  if (spawnPoints.empty()) {
    missing_.Report(*this, "spawnPoints", "is empty");
    return;
  }
  GameObject* copy = SpawnTemplate(*this, cristalTemplate.get(), "cristalTemplate", missing_, transform());
  if (!copy) return;
  // Copies the local position as it is, so points and crystals must share a parent frame to
  // coincide. If the point is gone, the new crystal stays where it was spawned.
  if (GameObject* point = spawnPoints[currentId].get()) copy->transform().localPosition = point->transform().localPosition;
  else missing_.Report(*this, "spawnPoints", "names an object that is gone");
}

void CristalManager::Bind(TypeBuilder<CristalManager>& t) {
  t.Base<Behaviour>()
      .Field("spawnPoints", &CristalManager::spawnPoints)
      .Field("currentId", &CristalManager::currentId)
      .Required("cristalTemplate", &CristalManager::cristalTemplate)
      .Op("SpawnNext", &CristalManager::SpawnNext)
      .Check([](const CristalManager& s, CheckContext& ctx) {
        if (s.spawnPoints.empty()) ctx.Problem(s, "spawnPoints is empty: there is nowhere to place a crystal");
      });
}

}  // namespace gemar
