/*
 * Throws random objects from random screen points for as long as the gem is shown. Update asks
 * GemShown each time it runs and starts or cancels a repeating SpawnRandom to match; SpawnRandom
 * picks a point just in front of the camera and a template to copy there. The ice pieces share
 * RandomScreenPoint, calling it for a far point to fly to.
 */
#include "games/water/spawn_manager_script.h"

#include "ar/marker_event_handler.h"
#include "games/scoring/scene_checks.h"
#include "games/water/stats_script.h"
#include "platform/ar/image_target.h"
#include "platform/core/random.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"
#include "platform/ui/screen.h"

namespace gemar {

bool RandomScreenPoint(World& world, bool farClip, Vec3& point, Quat& rotation) {
  Camera* camera = Camera::main(world);
  // On failure point and rotation are left untouched, so callers must test the result before using
  // them.
  if (!camera) return false;
  float x = static_cast<float>(Random::Range(0, Screen::width()));
  float y = static_cast<float>(Random::Range(0, Screen::height()));
  // Near points lie one unit beyond the near plane: a plane at 0.3 gives a depth of 1.3.
  float depth = farClip ? camera->farClipPlane : camera->nearClipPlane + 1;
  point = camera->ScreenToWorldPoint({x, y, depth});
  rotation = camera->transform().rotation();
  return true;
}

template <class Kind>
void Thrower<Kind>::Start() {
  stats = world().template FindObjectOfType<Stats>();
}

// The marker layer switches the collider with the gem, but before the
// tracker's first report the collider still has its scene state: it counts
// only once the gem's marker has been reported found.
template <class Kind>
bool Thrower<Kind>::GemShown() {
  Collider* collider = imageTargetCollider.get();
  if (!collider) {
    missing_.Report(*this, "imageTargetCollider");
    return false;
  }
  if (!seenFound_) {
    ImageTarget* marker = collider->gameObject().template GetComponentInParent<ImageTarget>();
    // Once true this isn't evaluated again, so later losses are noticed only through the
    // collider's state below; a collider without an ImageTarget counts as found straight away.
    seenFound_ = !marker || IsShown(StatusFilter::Tracked_ExtendedTracked_Limited, marker->status());
  }
  return seenFound_ && collider->enabled() && collider->gameObject().activeInHierarchy();
}

template <class Kind>
void Thrower<Kind>::Update() {
  if (GemShown()) {
    // A pending repeat means the game is already running; without this return, StartGame would be
    // called on every update. When the gem is lost and shown again, StartGame is called again and
    // the first delay starts over.
    if (IsInvoking()) return;
    if (Stats* s = stats.get()) s->StartGame();
    else missing_.Report(*this, "stats", "found no stats script in the scene");
    InvokeRepeating("SpawnRandom", Kind::kFirstDelay, Kind::kPeriod);
  } else {
    CancelInvoke();
  }
}

template <class Kind>
void Thrower<Kind>::SpawnRandom() {
  if (objectTemplates.empty()) {
    missing_.Report(*this, "objectTemplates", "is empty");
    return;
  }
  Vec3 at;
  Quat turn;
  if (!RandomScreenPoint(world(), false, at, turn)) {
    missing_.Report(*this, "the main camera", "is missing");
    return;
  }
  // The pick is used as an index, so Range must leave out its upper bound here: three templates
  // give 0, 1 or 2.
  int pick = Random::Range(0, static_cast<int>(objectTemplates.size()));
  if (GameObject* model = objectTemplates[pick].get()) world().Instantiate(*model, at, turn);
  else missing_.Report(*this, "objectTemplates", "names an object that is gone");
}

template <class Kind>
void Thrower<Kind>::Bind(TypeBuilder<Thrower>& t) {
  t.template Base<Behaviour>()
      .Field("objectTemplates", &Thrower::objectTemplates)
      .State("stats", &Thrower::stats)
      .Required("imageTargetCollider", &Thrower::imageTargetCollider)
      .Field("spawn", &Thrower::spawn)
      .Op("SpawnRandom", &Thrower::SpawnRandom)
      .Check([](const Thrower& s, CheckContext& ctx) {
        if (s.objectTemplates.empty()) ctx.Problem(s, "objectTemplates is empty: there is nothing to throw");
        if (!SceneHas(ctx, RegistryOf(s.world()).template Of<Stats>()))
          ctx.Problem(s, "the scene has no stats script to start and count the hits");
      });
}

template class Thrower<ElectricThrow>;
template class Thrower<IceThrow>;

}  // namespace gemar
