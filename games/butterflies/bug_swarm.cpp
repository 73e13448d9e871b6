/*
 * Steers bugs towards targets that jump about, all in local coordinates. SwarmAI creates a target
 * for each entry in its list in Awake and moves them on timers in Update; each bug turns towards
 * its own target while its Alive routine switches it between running and resting. BugTarget does
 * the same jumping for a single object without a swarm. BugClick stands apart and swaps a bug for
 * its splat.
 */
#include "games/butterflies/bug_swarm.h"

#include <string>

#include "platform/core/random.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

// Lets Bind register the Targets list as state: it can be written out and copied, but reading one
// from a file is an error.
template <>
struct Codec<BugTargetStruct> : PlainCodec<BugTargetStruct> {
  static bool Read(const YAML::Node& n, BugTargetStruct&, LoadContext& c) {
    c.Error(n, "bug targets are made by the swarm");
    return false;
  }
  static YAML::Node Write(const BugTargetStruct& v) {
    YAML::Node n;
    n["Trans"] = Codec<Handle<GameObject>>::Write(v.Trans);
    n["Interval"] = v.Interval;
    n["tick"] = v.tick;
    return n;
  }
  static void Copy(BugTargetStruct& dst, const BugTargetStruct& src, const Remap& remap) {
    dst = src;
    // Plain assignment leaves the source's handle in Trans, so it is copied again through the
    // handle codec, which applies the remap.
    Codec<Handle<GameObject>>::Copy(dst.Trans, src.Trans, remap);
  }
};

namespace {

// The x of a range is its lower end and the y its upper end.
float Draw(Vec2 range) { return Random::Range(range.x, range.y); }

}  // namespace

// RunTime has to be drawn before Alive starts, because the routine's first run uses it as it
// stands.
void BugsAI::Start() {
  speed = Draw(SpeedRange);
  RunTime = Draw(RunRange);
  waittime = Draw(WaitRange);
  bugscale = Draw(ScaleRange);
  StartCoroutine(Alive(), "Alive");
  transform().localScale = Vec3(bugscale);
}

// Each pass is one run and one rest, with new lengths drawn for every pass. With RunTime 2 and
// waittime 3 the bug runs for 2 s, rests for 3 s, then runs for the RunTime drawn as the rest
// began.
Routine BugsAI::Alive() {
  for (;;) {
    Sleep = false;
    waittime = Draw(WaitRange);
    co_await WaitForSeconds{RunTime};
    Sleep = true;
    RunTime = Draw(RunRange);
    co_await WaitForSeconds{waittime};
  }
}

void BugsAI::Update() {
  // A resting bug neither moves nor turns, but Alive goes on timing the rest.
  if (Sleep) return;
  Transform& t = transform();
  float dt = world().time().deltaTime;
  // Its motion stays in the swarm's local space, so the swarm moves with the gem.
  t.localPosition += t.localRotation * math::Forward() * (speed * kSpeedFactor * dt);
  GameObject* target = BugTarget.get();
  if (!target) {
    missing_.Report(*this, "BugTarget", "is not set: the bug runs straight on");
    return;
  }
  // Both positions are local, so the difference is a true direction only if bug and target share a
  // parent. SwarmAI puts its targets under its own object, so its bugs belong there too.
  Vec3 direction = target->transform().localPosition - t.localPosition;
  // On its target there is no direction to turn to: it keeps its heading.
  if (glm::length(direction) > math::kEpsilon)
    t.localRotation = math::Slerp(t.localRotation, math::LookRotation(direction), rotSpeed * dt);
  // Only the turn about the vertical axis is kept, so the bug stays level and its next step does
  // not change its height, even if the target lies higher or lower.
  t.SetLocalEulerAngles({0, t.localEulerAngles().y, 0});
}

void BugsAI::Bind(TypeBuilder<BugsAI>& t) {
  t.Base<Behaviour>()
      .Field("SpeedRange", &BugsAI::SpeedRange)
      .Field("ScaleRange", &BugsAI::ScaleRange)
      .Field("RunRange", &BugsAI::RunRange)
      .Field("WaitRange", &BugsAI::WaitRange)
      .Field("rotSpeed", &BugsAI::rotSpeed)
      .Field("BugTarget", &BugsAI::BugTarget)
      .State("speed", &BugsAI::speed)
      .State("bugscale", &BugsAI::bugscale)
      .State("waittime", &BugsAI::waittime)
      .State("RunTime", &BugsAI::RunTime)
      .State("Sleep", &BugsAI::Sleep)
      .Op("Alive", &BugsAI::Alive)
      .Check([](const BugsAI& b, CheckContext& ctx) {
        // A bug passes if it has a target already, or if a SwarmAI in the scene lists it, since
        // that swarm sets the target in Awake.
        if (b.BugTarget.assigned()) return;
        const auto* objects = ctx.SceneObjects();
        if (!objects) return;
        // A template's bug is given its target where it is used.
        bool inScene = false;
        for (auto& o : *objects) inScene = inScene || o.get() == &b.gameObject();
        if (!inScene) return;
        for (auto& o : *objects)
          for (SwarmAI* swarm : o->GetComponents<SwarmAI>())
            for (auto& bug : swarm->Bugs)
              if (bug.get() == &b) return;
        ctx.Problem(b, "BugTarget is not set and no SwarmAI lists this bug: it has nothing to run to");
      });
}

// Replaces any target a listed bug already had. An empty entry still gets a target, so Targets and
// Bugs keep matching indexes.
void SwarmAI::Awake() {
  Targets.clear();
  for (size_t j = 0; j < Bugs.size(); ++j) {
    BugTargetStruct target;
    // Names count from 1: Bugs[0] goes with BugTarget1.
    target.Trans = world().CreateObject("BugTarget" + std::to_string(j + 1), &transform());
    target.Interval = Draw(TargetIntervalRange);
    target.tick = 0;
    if (BugsAI* bug = Bugs[j].get()) bug->BugTarget = target.Trans;
    else missing_.Report(*this, "Bugs", "has an empty entry");
    Targets.push_back(target);
  }
}

void SwarmAI::Update() {
  float dt = world().time().deltaTime;
  for (auto& target : Targets) {
    target.tick += dt;
    // The jump comes on the first frame past the interval: with 0.15 and frames of 0.02 s that is
    // the eighth, at 0.16. The tick then restarts at 0 and the excess is dropped.
    if (target.tick <= target.Interval) continue;
    if (GameObject* o = target.Trans.get()) {
      float x = Draw(xRegionSize);
      // The region lies flat, so yRegionSize bounds z and the height stays 0.
      float z = Draw(yRegionSize);
      o->transform().localPosition = {x, 0, z};
    }
    target.tick = 0;
  }
}

void SwarmAI::Bind(TypeBuilder<SwarmAI>& t) {
  t.Base<Behaviour>()
      .Field("Bugs", &SwarmAI::Bugs)
      .State("Targets", &SwarmAI::Targets)
      .Field("TargetIntervalRange", &SwarmAI::TargetIntervalRange)
      .Field("xRegionSize", &SwarmAI::xRegionSize)
      .Field("yRegionSize", &SwarmAI::yRegionSize)
      .Check([](const SwarmAI& s, CheckContext& ctx) {
        for (size_t i = 0; i < s.Bugs.size(); ++i)
          if (!s.Bugs[i].assigned()) ctx.Problem(s, "Bugs[" + std::to_string(i) + "] is empty");
      });
}

// Drawn once, before Start launches the routine that waits on it; every jump of this target uses
// the same interval.
void BugTarget::Awake() { TargetInterval = Draw(TargetIntervalRange); }

void BugTarget::Start() { StartCoroutine(RandomTargetLocation(), "RandomTargetLocation"); }

// Only picks the next point; Update puts the object there.
Routine BugTarget::RandomTargetLocation() {
  for (;;) {
    x = Draw(xRegionSize);
    z = Draw(yRegionSize);
    co_await WaitForSeconds{TargetInterval};
  }
}

void BugTarget::placenewtarget() { transform().localPosition = {x, 0, z}; }

// The position is written every frame, so moving the object by other means has no lasting effect.
void BugTarget::Update() { placenewtarget(); }

void BugTarget::Bind(TypeBuilder<BugTarget>& t) {
  t.Base<Behaviour>()
      .Field("TargetIntervalRange", &BugTarget::TargetIntervalRange)
      .State("x", &BugTarget::x)
      .State("z", &BugTarget::z)
      .State("TargetInterval", &BugTarget::TargetInterval)
      .Field("xRegionSize", &BugTarget::xRegionSize)
      .Field("yRegionSize", &BugTarget::yRegionSize)
      .Op("RandomTargetLocation", &BugTarget::RandomTargetLocation)
      .Op("placenewtarget", &BugTarget::placenewtarget);
}

void BugClick::OnMouseDown() {
  GameObject* bug = Bug.get();
  GameObject* s = splat.get();
  // The splat shows where the bug was squashed.
  if (bug && s && !s->activeSelf() && !s->transform().IsChildOf(bug->transform()))
    s->transform().SetPosition(bug->transform().position());
  // The splat has taken over the bug's position by now, which is why the bug is destroyed last.
  if (bug) world().Destroy(bug);
  if (s) s->SetActive(true);
}

void BugClick::Bind(TypeBuilder<BugClick>& t) {
  t.Base<Behaviour>().Field("splat", &BugClick::splat).Field("Bug", &BugClick::Bug);
}

}  // namespace gemar
