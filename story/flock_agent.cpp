/*
 * Steers one member of a flock: it flies forward each frame, turns back when it strays too far
 * from its parent's position, and otherwise now and then adjusts heading and speed to its
 * neighbours. The flock's settings and neighbour index come from the parent object, found once in
 * Start, so the agent must already be below its flock by then. After each move the agent tells the
 * index its new place, which the neighbour search of ApplyRules relies on.
 */
#include "story/flock_agent.h"

#include "platform/anim/animator.h"
#include "platform/core/random.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "story/global_flock.h"

namespace gemar {

// A GlobalFlock wins over a handler. Callers must allow for null, in which case the agent flies
// straight on.
FlockCentre* FlockAgent::Centre() const {
  if (GlobalFlock* f = FlockRef().get()) return f;
  if (GlobalFlockHandler* h = handler_.get()) return h;
  return nullptr;
}

void FlockAgent::Start() {
  Transform* parent = transform().parent();
  // The anchor is read once, so a parent that moves later does not take it along.
  parentPos = parent ? parent->position() : Vec3{0, 0, 0};
  if (parent) {
    FlockRef() = parent->gameObject().GetComponent<GlobalFlock>();
    // An agent under a marker-driven flock reads that flock's settings instead.
    if (!FlockRef()) handler_ = parent->gameObject().GetComponent<GlobalFlockHandler>();
  }
  if (!Centre()) missing_.Report(*this, "parent", "holds no GlobalFlock or GlobalFlockHandler: it only flies forward");
  speed = Random::Range(1.0f, 2.0f);
  float start = Random::Range(0.0f, 0.9f);
  if (auto* animator = gameObject().GetComponent<Animator>()) animator->Play(FlyState(), -1, start);
}

void FlockAgent::Update() {
  if (Grounded()) return;
  Transform& t = transform();
  float dt = world().time().deltaTime;
  if (FlockCentre* centre = Centre()) {
    float d = glm::distance(t.position(), parentPos);
    turning = d >= static_cast<float>(centre->AreaSize());
    if (turning) {
      Vec3 back = parentPos - t.position();
      t.SetRotation(math::Slerp(t.rotation(), math::LookRotation(back), rotationSpeed * dt));
      // A returning agent draws a new speed each frame, at most 1.0, slower than the 1.0 to 2.0 it
      // starts with.
      speed = Random::Range(0.5f, 1.0f);
    } else if (Random::Range(0, 5) == 0) {
      ApplyRules();
    }
  }
  t.SetPosition(t.position() + t.forward() * (dt * speed));
  if (FlockCentre* centre = Centre()) centre->neighbours().Moved(world(), centre->Butterflies(), flockIndex_, gameObject());
}

void FlockAgent::ApplyRules() {
  FlockCentre* flock = Centre();
  if (!flock) return;
  Transform& t = transform();
  Vec3 goal = flock->GoalPos();
  Vec3 own = t.position();
  // Both sums start at the flock's anchor point, not at zero.
  Vec3 centre = parentPos;
  Vec3 avoid = parentPos;
  float gSpeed = 0.1f;
  int n = 0;
  GameObject& self = gameObject();
  flock->neighbours().ForEach(world(), flock->Butterflies(), own, neighbourDistance, [&](GameObject& b, float dist) {
    if (&b == &self) return;
    FlockAgent* other = b.GetComponent<FlockAgent>();
    if (!other) return;
    Vec3 at = b.transform().position();
    centre += at;
    // Neighbours nearer than 1 unit add a push pointing from them to this agent.
    if (dist < 1.0f) avoid += own - at;
    gSpeed += other->speed;
    ++n;
  });
  // With no neighbours, heading and speed stay as they are, and the divisions by n below are
  // avoided.
  if (n == 0) return;
  centre = centre / static_cast<float>(n) + (goal - own);
  // The sum starts at 0.1, so neighbours with speeds 1.0 and 1.5 give 2.6 / 2 = 1.3.
  speed = gSpeed / static_cast<float>(n);
  Vec3 direction = centre + avoid - own;
  // A zero vector has no direction to look along, so the turn is skipped.
  if (direction != Vec3(0, 0, 0))
    t.SetRotation(math::Slerp(t.rotation(), math::LookRotation(direction), rotationSpeed * world().time().deltaTime));
}

void FlockAgent::Bind(TypeBuilder<FlockAgent>& t) {
  t.Base<Behaviour>()
      .Field("speed", &FlockAgent::speed)
      .Field("rotationSpeed", &FlockAgent::rotationSpeed)
      .Field("avarageHeading", &FlockAgent::avarageHeading)
      .Field("avaragePosition", &FlockAgent::avaragePosition)
      .Field("neighbourDistance", &FlockAgent::neighbourDistance)
      .Field("turning", &FlockAgent::turning)
      .Field("parentPos", &FlockAgent::parentPos)
      .Op("ApplyRules", &FlockAgent::ApplyRules)
      .Check([](const FlockAgent& a, CheckContext& ctx) {
        const GameObject& o = a.gameObject();
        const Transform* parent = o.transform().parent();
        const auto* objects = ctx.SceneObjects();
        if (!objects) return;
        // A template's butterfly gets its flock when it is spawned.
        bool inScene = false;
        for (auto& obj : *objects) inScene = inScene || obj.get() == &o;
        if (!inScene) return;
        if (!parent || (!parent->gameObject().GetComponent<GlobalFlock>() &&
                        !parent->gameObject().GetComponent<GlobalFlockHandler>()))
          ctx.Problem(a, "parent holds no GlobalFlock or GlobalFlockHandler for this butterfly to fly about");
      });
}

}  // namespace gemar
