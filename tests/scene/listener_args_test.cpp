// Listener entries of scene files whose argument is an object ({ref: ...}),
// in the scene and in a template's copies, and the SetActive entries that
// show and hide an object.
#include <gtest/gtest.h>

#include "tests/support/probe.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// Loads a scene whose listener entries carry an object as their argument, pings the probes that
// own the entries and looks at which object arrives. SetUp loads the scene and runs a frame before
// each test, with the assets directory pointed at the fixture's own. Template finds the originals
// the world keeps, so that copies can be made and pinged.
WorldOptions EngineFixture() {
  WorldOptions o = RepoOptions("tests/fixtures/engine");
  o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/engine/assets";
  return o;
}

class ListenerArgs : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Reset();
    ASSERT_TRUE(t.Load("Scenes/Load/ObjectArg"));
    t.Step();
  }
  void TearDown() override { Probe::Reset(); }
  Probe* ProbeOn(const std::string& path) { return t.world.Find(path, true)->GetComponent<Probe>(); }
  const GameObject& Template(const std::string& name) {
    for (auto& m : t.world.templates())
      if (m->name == name) return *m;
    // A reference cannot stand for "not found", so an unknown name throws and the test fails with
    // that name.
    throw std::runtime_error("no template " + name);
  }
  TestWorld t{ProbeRegistry(), EngineFixture()};
};

TEST_F(ListenerArgs, AnObjectArgumentReachesTheOperation) {
  ProbeOn("Pitcher")->Ping();
  EXPECT_EQ(t.world.Find("Ball"), ProbeOn("Catcher")->held.get());
}

TEST_F(ListenerArgs, EachCopyOfATemplateHandsOnItsOwnPart) {
  GameObject* a = t.world.Instantiate(Template("Toy"));
  GameObject* b = t.world.Instantiate(Template("Toy"));
  t.Step();
  a->GetComponent<Probe>()->Ping();
  b->GetComponent<Probe>()->Ping();
  // Each copy must hold its own Part. If both entries led to the same object, at least one of
  // these two checks would fail.
  EXPECT_EQ(a->transform().Find("Part"), &a->GetComponent<Probe>()->held->transform());
  EXPECT_EQ(b->transform().Find("Part"), &b->GetComponent<Probe>()->held->transform());
}

TEST_F(ListenerArgs, SetActiveEntriesShowAndHideTheirTarget) {
  GameObject* panel = t.world.Find("Panel", true);
  ASSERT_FALSE(panel->activeSelf());
  ProbeOn("Pitcher")->Ping();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ("Awake OnEnable", Joined(Probe::StepsOf("Panel"))) << "activated as any object is";
  ProbeOn("Hider")->Ping();
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace gemar::testing
