// The incoming objects and their spawners: arrival and removal times, what a
// touch does (the ice shard's sound where it was caught), spawn timings, the
// target handed to each copy and the spark count.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "games/scoring/static_value.h"
#include "games/water/object_spawners.h"
#include "platform/audio/audio_source.h"
#include "tests/support/expect_vec.h"
#include "tests/water/water_world.h"

namespace gemar::testing {
namespace {

// Builds an object at one point with a trigger collider and a T that heads for a target object at
// another point. T can be any component with a targetPoint, which lets the ice and fire tests
// share it. The target is assigned before the first step, so a test must call Step after this for
// the flight to start, and only then count its waits. Touches are made by calling OnTriggerEnter
// directly, not by moving colliders together.
template <class T>
T* Incoming(WaterWorld& w, Vec3 from, Vec3 to) {
  GameObject* target = w.Make("Target");
  target->transform().SetPosition(to);
  GameObject* o = w.Make("Incoming");
  o->transform().SetPosition(from);
  w.Add<SphereCollider>(o)->isTrigger = true;
  T* incoming = w.Add<T>(o);
  incoming->targetPoint = target;
  return incoming;
}

TEST(IncomingObjects, ArriveAndGoAtTheirTimes) {
  // Fire arrives after distance / 1.2: 6 units take 5 s, 1.2 units take 1 s. Its removal does not
  // depend on the way: 8 / 1.2 is about 6.67 s in both rows.
  struct Case {
    bool ice;
    Vec3 to;
    float arrives, removed;
  } cases[] = {
      {true, {0, 0, 6}, 4, 16},                // an IceObject takes 4 s whatever the way
      {true, {0, 0, 1}, 4, 16},
      {false, {0, 0, 6}, 5, 8 / 1.2f},         // a FireObject flies at 1.2 units a second
      {false, {0, 0, 1.2f}, 1, 8 / 1.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.ice ? "ice " : "fire ") << c.to.z);
    WaterWorld w;
    Behaviour* b = c.ice ? static_cast<Behaviour*>(Incoming<IceObject>(w, {0, 0, 0}, c.to))
                         : static_cast<Behaviour*>(Incoming<FireObject>(w, {0, 0, 0}, c.to));
    // A handle turns false once the object is destroyed, which a plain pointer could not show. b
    // must not be used after that.
    Handle<GameObject> obj(&b->gameObject());
    w.Step();  // starts
    w.Wait(c.arrives * 0.5f);
    ExpectVec(c.to * 0.5f, obj->transform().position(), "half way at half time", 5e-2f);
    w.Wait(c.arrives * 0.5f + 0.05f);
    ExpectVec(c.to, obj->transform().position(), "there, and waiting");
    // The waits so far add up to arrives + 0.05, so this one ends 0.1 s before the removal and the
    // next 0.1 s after it.
    w.Wait(c.removed - c.arrives - 0.15f);
    EXPECT_TRUE(obj) << "not yet";
    w.Wait(0.2f);
    EXPECT_FALSE(obj) << "removed";
  }
}

TEST(IncomingObjects, ATouchedIceShardSoundsWhereItWasCaughtAndGoesHalfASecondLater) {
  WaterWorld w;
  IceObject* shard = Incoming<IceObject>(w, {0, 0, 0}, {0, 0, 4});
  auto* sound = w.Add<AudioSource>(&shard->gameObject());
  // Keeps the source quiet at the start, so the one sound counted below can only come from the
  // catch.
  sound->playOnAwake = false;
  sound->clip = std::make_shared<AudioClip>(AudioClip{"crack", "audio/crack.wav", 0.3f});
  Handle<GameObject> obj(&shard->gameObject());
  w.Step();
  w.Wait(1);
  shard->OnTriggerEnter(w.Toucher("Wand"));
  EXPECT_TRUE(shard->catched);
  EXPECT_FALSE(obj->activeSelf()) << "vanished at once";
  EXPECT_FALSE(obj->GetComponent<Collider>()->enabled());
  w.Step();
  EXPECT_EQ(1, w.Count("sound")) << "heard, from a source of its own at the shard's place";
  EXPECT_THAT(w.Texts("sound", "clip"), ::testing::ElementsAre("crack"));
  // Called by hand, this reaches the shard even though it is switched off. It is still in its last
  // half second, so it must remember having been caught.
  shard->OnTriggerEnter(w.Toucher("Wand"));
  EXPECT_EQ(1, w.Count("sound")) << "once";
  w.Wait(0.4f);
  EXPECT_TRUE(obj);
  // Brings the time since the catch past 0.5 s. The removal has to run although the object is
  // inactive.
  w.Wait(0.15f);
  EXPECT_FALSE(obj);
}

TEST(ObjectSpawners, SendACopyEveryWaitToTheTargetAndCountTheSparks) {
  // The ice rows send a copy every spawnTime seconds; the fire row waits 4 s with a spawnTime of
  // 5.
  struct Case {
    bool fire;
    bool spark;
    int spawnTime;
    float every;
  } cases[] = {{true, true, 5, 4}, {false, true, 2, 2}, {false, false, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fire << c.spark << c.spawnTime);
    WaterWorld w;
    GameObject* model = w.Make("Model");
    // The tag is what makes a copy count as a spark.
    model->tag = c.spark ? "Enemy" : "Untagged";
    // The ice spawner gets a model with a FireObject too, so the target handed over can be read in
    // the same way for each row.
    w.Add<FireObject>(model);
    model->SetActive(false);  // a stand-in for a template: copies are switched on below
    GameObject* target = w.Make("Target");
    GameObject* spawner = w.Make("Spawner");
    spawner->transform().SetPosition({1, 2, 3});
    Behaviour* s = nullptr;
    if (c.fire) {
      auto* f = w.Add<FireObjectSpawner>(spawner);
      f->templateObject = model;
      f->spawnTime = c.spawnTime;
      f->targetPoint = target;
      s = f;
    } else {
      auto* i = w.Add<IceObjectSpawner>(spawner);
      i->templateObject = model;
      i->spawnTime = c.spawnTime;
      i->targetPoint = target;
      s = i;
    }
    // Restart the routine now that the fields are set.
    s->SetEnabled(false);
    s->SetEnabled(true);
    w.Wait(c.every - 0.05f);
    EXPECT_EQ(0, w.LiveNamed("Model(Clone)")) << "the first comes only after one wait";
    w.Wait(0.1f);
    EXPECT_EQ(1, w.LiveNamed("Model(Clone)"));
    // The waits now add up to three times the interval plus 0.05 s, for example 12.05 s in the
    // fire row: copies at 4, 8 and 12 s.
    w.Wait(c.every * 2);
    EXPECT_EQ(3, w.LiveNamed("Model(Clone)"));
    GameObject* copy = w.world.FindByName("Model(Clone)");
    // If the lookup by name finds nothing, the whole object list is searched for a copy.
    if (!copy) {
      for (auto& o : w.world.objects())
        if (o->name == "Model(Clone)") copy = o.get();
    }
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(target, copy->GetComponent<FireObject>()->targetPoint.get());
    ExpectVec({1, 2, 3}, copy->transform().position(), "at the spawner");
    // Three sparks take the counter from -5 to -2. Copies of the untagged model leave it at 0.
    EXPECT_EQ(c.spark ? -2 : 0, StaticValue::electrictySpawned) << "from -5, one per spark";
    s->SetEnabled(false);
    w.Wait(c.every * 2);
    EXPECT_EQ(3, w.LiveNamed("Model(Clone)")) << "a disabled spawner sends nothing";
  }
}

}  // namespace
}  // namespace gemar::testing
