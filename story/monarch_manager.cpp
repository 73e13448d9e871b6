/*
 * Runs the landing page as a loop between two classes. MonarchManager::CreateMonarch starts
 * NewMonarch, the new monarch waits until a trigger touches it, and MonarchFly::Land then calls
 * CreateMonarch again, until the count reaches kMonarchs and EndEffect loads the next scene. A
 * MonarchFly with a destination point instead leaves by itself through FlyToDestination.
 * LandOnTarget stands apart from this loop and glides its object to a target after a delay.
 */
#include "story/monarch_manager.h"

#include <string>

#include "platform/anim/animator.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

void MonarchManager::Start() {
  numOfMonarchs = 0;
  CreateMonarch();
}

// The counter is written before the count goes up, so it shows the monarchs that have landed: 0 on
// the call from Start, then 1 and 2 after the first landings. The fourth call, after the third
// landing, shows 3 and starts the ending.
void MonarchManager::CreateMonarch() {
  if (Text* counter = landCounter.get()) counter->text = std::to_string(numOfMonarchs);
  else missing_.Report(*this, "landCounter");
  if (numOfMonarchs >= kMonarchs) {
    StartCoroutine(EndEffect(), "EndEffect");
    return;
  }
  // Counted when called for, 3 s before the monarch appears.
  ++numOfMonarchs;
  StartCoroutine(NewMonarch(), "NewMonarch");
}

Routine MonarchManager::NewMonarch() {
  co_await WaitForSeconds{3};
  GameObject* model = monarchTemplate.get();
  if (!model) {
    missing_.Report(*this, "monarchTemplate");
    co_return;
  }
  Camera* cam = Camera::main(world());
  // Without a main camera the monarch appears at the manager itself, unturned.
  Vec3 at = cam ? cam->transform().position() + 2.0f * cam->transform().forward() : transform().position();
  Quat turn = cam ? cam->transform().rotation() : math::Identity();
  if (GameObject* monarch = world().Instantiate(*model, at, turn)) monarch->transform().SetParent(&transform(), true);
}

Routine MonarchManager::EndEffect() {
  // Both particle systems are optional; the 5 s wait and the scene change follow either way.
  if (ParticleSystem* dome = rainbowDome.get()) dome->Play();
  if (ParticleSystem* arc = rainbow.get()) arc->Play();
  co_await WaitForSeconds{5};
  // The next scene is taken by build order, so this scene must be followed by another in the build
  // list.
  world().scenes().LoadScene(world().scenes().GetActiveScene().buildIndex + 1);
}

void MonarchManager::Bind(TypeBuilder<MonarchManager>& t) {
  t.Base<Behaviour>()
      .Required("monarchTemplate", &MonarchManager::monarchTemplate)
      .State("numOfMonarchs", &MonarchManager::numOfMonarchs)
      .Required("landCounter", &MonarchManager::landCounter)
      .Field("rainbow", &MonarchManager::rainbow)
      .Field("rainbowDome", &MonarchManager::rainbowDome)
      .Op("CreateMonarch", &MonarchManager::CreateMonarch)
      .Op("NewMonarch", &MonarchManager::NewMonarch)
      .Op("EndEffect", &MonarchManager::EndEffect)
      .Check([](const MonarchManager& m, CheckContext& ctx) {
        // An unset template isn't reported here, since it is bound as Required.
        if (GameObject* model = m.monarchTemplate.get(); model && !model->GetComponent<MonarchFly>())
          ctx.Problem(m, "monarchTemplate (\"" + model->name + "\") carries no MonarchFly, so it never lands");
        if (const auto* objects = ctx.SceneObjects()) {
          int managers = 0;
          for (auto& o : *objects) managers += static_cast<int>(o->GetComponents<MonarchManager>().size());
          // A landed monarch calls whichever manager FindObjectOfType returns, so with two of them
          // the count could be split between both.
          if (managers > 1)
            ctx.Problem(m, "the scene holds " + std::to_string(managers) +
                               " MonarchManagers; its landing monarchs need exactly one");
        }
      });
}

void MonarchFly::SetFlag(const char* name, bool on) {
  if (Animator* a = animator.get()) a->SetBool(name, on);
}

void MonarchFly::Start() {
  animator = gameObject().GetComponent<Animator>();
  // Without a destination the monarch stays where it is until OnTriggerEnter starts the landing.
  if (destinationPoint) StartCoroutine(FlyToDestination(), "FlyToDestination");
}

void MonarchFly::OnTriggerEnter(Collider& other) {
  if (touched_) return;
  touched_ = true;
  // Done before Land reads the local pose, so the glide runs in the landing place's own space and
  // follows the place if it moves.
  transform().SetParent(&other.transform(), true);
  if (auto* own = gameObject().GetComponent<Collider>()) world().Destroy(own);
  StartCoroutine(Land(&other), "Land");
}

// Takes a handle because the collider may be gone by the time the routine resumes. The place's
// object is kept separately, as it is still needed after the collider has been destroyed.
Routine MonarchFly::Land(Handle<Collider> other) {
  Handle<GameObject> placeObject = other ? &other->gameObject() : nullptr;
  co_await NextFrame{};
  Transform& t = transform();
  preLandPosition = t.localPosition;
  preLandRotation = t.localRotation;
  float timer = 0;
  SetFlag("Land", true);
  while (timer < 1) {
    // The glide takes 1 s and heads for a spot 0.7 above the place's origin, in the place's local
    // units, turned as the place is.
    t.localPosition = math::Lerp(preLandPosition, Vec3{0, 0.7f, 0}, timer);
    t.localRotation = math::Slerp(preLandRotation, math::Identity(), timer);
    timer += world().time().deltaTime;
    co_await NextFrame{};
  }
  GameObject* place = placeObject.get();
  // If the place has gone, the effect takes the monarch's rotation and has no parent.
  if (GameObject* effect = effectOnLand.get())
    world().Instantiate(*effect, t.position(), place ? place->transform().rotation() : t.rotation(),
                        place ? &place->transform() : nullptr);
  co_await WaitForSeconds{kRestSeconds};
  // Without its volume the place can't catch the next monarch, so this comes before the manager is
  // asked for one.
  if (Collider* volume = other.get()) world().Destroy(volume);
  // Without a manager (a monarch placed in another scene) nobody is waiting
  // for the next one: only that call is skipped.
  if (auto* manager = world().FindObjectOfType<MonarchManager>()) manager->CreateMonarch();
  else missing_.Report(*this, "MonarchManager", "is not in this scene, so no next monarch is called");
  if (GameObject* landedOn = placeObject.get()) t.SetParent(&landedOn->transform(), true);
}

Routine MonarchFly::FlyToDestination() {
  co_await WaitForSeconds{destinationDelay};
  Transform& t = transform();
  // Leaves its parent first, so the parent's movement no longer carries it during the flight.
  t.SetParent(nullptr, true);
  SetFlag("idle", false);
  SetFlag("takeoff", true);
  co_await WaitForSeconds{1};
  SetFlag("takeoff", false);
  SetFlag("fly", true);
  // The loop below has no exit of its own; this timed destruction ends the flight after 10 s.
  world().Destroy(&gameObject(), 10);
  for (;;) {
    // Flies along the point's forward direction, not towards the point, by one forward vector per
    // second. If the point goes, the monarch stops in place.
    if (GameObject* point = destinationPoint.get())
      t.SetPosition(t.position() + point->transform().forward() * world().time().deltaTime);
    co_await NextFrame{};
  }
}

void MonarchFly::Bind(TypeBuilder<MonarchFly>& t) {
  t.Base<Behaviour>()
      .State("animator", &MonarchFly::animator)
      .State("preLandPosition", &MonarchFly::preLandPosition)
      .State("preLandRotation", &MonarchFly::preLandRotation)
      .Field("destinationPoint", &MonarchFly::destinationPoint)
      .Field("destinationDelay", &MonarchFly::destinationDelay)
      .Field("effectOnLand", &MonarchFly::effectOnLand)
      .Op("FlyToDestination", &MonarchFly::FlyToDestination)
      .Check([](const MonarchFly& f, CheckContext& ctx) {
        const auto* objects = ctx.SceneObjects();
        // A monarch with a destination flies off without needing a manager, and without a list of
        // scene objects there is nothing to search.
        if (f.destinationPoint.assigned() || !objects) return;
        for (auto& o : *objects)
          if (o->GetComponent<MonarchManager>()) return;
        ctx.Problem(f, "waits to land, but the scene holds no MonarchManager to call the next monarch");
      });
}

void LandOnTarget::Start() {
  animator = gameObject().GetComponent<Animator>();
  StartCoroutine(Land(), "Land");
}

// Blends local positions, so the object meets the target when both have the same parent. The
// target is looked up again each frame: a moving one is followed, and one that has gone ends the
// glide with a report.
Routine LandOnTarget::Land() {
  co_await WaitForSeconds{delay};
  Transform& t = transform();
  preLandPosition = t.localPosition;
  preLandRotation = t.localRotation;
  float timer = 0;
  for (;;) {
    GameObject* goal = target.get();
    if (!goal) {
      missing_.Report(*this, "target");
      co_return;
    }
    t.localPosition = math::Lerp(preLandPosition, goal->transform().localPosition, timer);
    // The timer is a fraction of a 5 s glide: a frame of 0.02 s adds 0.004, so 250 such frames
    // complete it.
    timer += world().time().deltaTime / 5;
    co_await NextFrame{};
    if (timer >= 1) {
      if (Animator* a = animator.get()) a->SetBool("Land", true);
      co_return;
    }
  }
}

void LandOnTarget::Bind(TypeBuilder<LandOnTarget>& t) {
  t.Base<Behaviour>()
      .State("animator", &LandOnTarget::animator)
      .State("preLandPosition", &LandOnTarget::preLandPosition)
      .State("preLandRotation", &LandOnTarget::preLandRotation)
      .Required("target", &LandOnTarget::target)
      .Field("delay", &LandOnTarget::delay)
      .Op("Land", &LandOnTarget::Land);
}

}  // namespace gemar
