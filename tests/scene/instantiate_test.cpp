// Instantiate: copies of object trees, where they go, what they point at, and
// when they come alive.
#include <gtest/gtest.h>

#include "tests/support/probe.h"
#include "tests/support/test_world.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// Copies object trees with Instantiate and checks their placement, their references and the order
// in which their components wake. The fixture builds Ball with a child Shine, and Outside as a
// separate root, each with a Probe that journals its steps. What points inside the copied tree
// must lead to the matching part of the copy, and what points outside stays as it is. EntryFor
// builds a listener entry by hand, from a target, an operation looked up by name and an argument;
// unlike those added with AddListener, such entries are copied along.
Listeners::Entry EntryFor(Component& target, const char* op, Value arg) {
  Listeners::Entry e;
  e.component = &target;
  e.op = target.type().FindOp(op);
  e.arg = std::move(arg);
  return e;
}

class Instantiating : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Reset();
    ball = t.Make("Ball");
    ball->transform().localPosition = {1, 2, 3};
    ball->transform().SetLocalEulerAngles({0, 90, 0});
    ball->transform().localScale = {2, 2, 2};
    shine = t.Make("Shine", ball);
    shine->transform().localPosition = {0, 1, 0};
    outside = t.Make("Outside");
    pb = t.Add<Probe>(ball);
    ps = t.Add<Probe>(shine);
    po = t.Add<Probe>(outside);
    // The probes were added to active objects and have already journaled their waking; from here
    // on only the steps of the test itself count.
    Probe::Journal().clear();
  }
  void TearDown() override { Probe::Reset(); }

  TestWorld t{ProbeRegistry()};
  GameObject *ball, *shine, *outside;
  Probe *pb, *ps, *po;
};

TEST_F(Instantiating, CopyGoesWhereAsked) {
  GameObject* holder = t.Make("Holder");
  holder->transform().localPosition = {10, 0, 0};
  holder->transform().SetLocalEulerAngles({0, 180, 0});

  GameObject* free = t.world.Instantiate(*ball);
  EXPECT_EQ("Ball(Clone)", free->name);
  EXPECT_EQ(nullptr, free->transform().parent());
  ExpectVec({1, 2, 3}, free->transform().position());
  ExpectVec({0, 90, 0}, free->transform().eulerAngles());
  ExpectVec({2, 2, 2}, free->transform().localScale);
  ASSERT_EQ(1, free->transform().childCount());
  EXPECT_EQ("Shine", free->transform().GetChild(0)->gameObject().name);

  GameObject* under = t.world.Instantiate(*ball, &holder->transform());
  EXPECT_EQ(&holder->transform(), under->transform().parent());
  ExpectVec({1, 2, 3}, under->transform().localPosition);  // the template's own placement, under the parent
  // The holder stands at (10, 0, 0) with a yaw of 180, which turns the local (1, 2, 3) into (-1,
  // 2, -3); the sum is (9, 2, -3).
  ExpectVec({9, 2, -3}, under->transform().position());
  EXPECT_EQ("Holder/Ball(Clone)/Shine", under->transform().GetChild(0)->gameObject().Path());

  GameObject* placed = t.world.Instantiate(*ball, {5, 0, 5}, math::Euler({0, 45, 0}), &holder->transform());
  // A position given to Instantiate is a world position even with a parent, so the holder's offset
  // of 10 and its yaw do not show.
  ExpectVec({5, 0, 5}, placed->transform().position());
  ExpectVec({0, 45, 0}, placed->transform().eulerAngles());
  // Awake already sees the pose asked for.
  ExpectVec({5, 0, 5}, placed->GetComponent<Probe>()->awakePosition);
  // Shine sits at (0, 1, 0) under a ball scaled by 2, hence the offset (0, 2, 0). A yaw leaves it
  // unchanged, so Shine must wake at (5, 2, 5): children are placed before they wake as well.
  ExpectVec(Vec3(5, 0, 5) + math::Euler({0, 45, 0}) * Vec3(0, 2, 0),
            placed->transform().GetChild(0)->gameObject().GetComponent<Probe>()->awakePosition);

  // The original is left as it was.
  EXPECT_EQ("Ball", ball->name);
  ExpectVec({1, 2, 3}, ball->transform().position());
}

TEST_F(Instantiating, ReferencesInsideTheTreeFollowTheCopy) {
  pb->other = shine;
  pb->peer = ps;
  pb->items = {shine, outside, ball};
  ps->other = outside;
  ps->peer = po;
  // The three entries cover a target inside the tree, an argument inside the tree and a target
  // outside it. The first two must be redirected in the copy, the third must not.
  pb->onPing.entries().push_back(EntryFor(*ps, "Count", 3));
  pb->onPing.entries().push_back(EntryFor(*ps, "Hold", Handle<GameObject>(shine)));
  pb->onPing.entries().push_back(EntryFor(*po, "Say", std::string("hello")));
  pb->onPing.AddListener(pb, [] { Probe::Journal().push_back("run-time entry"); });

  GameObject* copy = t.world.Instantiate(*ball);
  GameObject* copyShine = &copy->transform().GetChild(0)->gameObject();
  auto* cb = copy->GetComponent<Probe>();
  auto* cs = copyShine->GetComponent<Probe>();
  ASSERT_TRUE(cb && cs);
  EXPECT_EQ(copyShine, cb->other.get());
  EXPECT_EQ(cs, cb->peer.get());
  ASSERT_EQ(3u, cb->items.size());
  EXPECT_EQ(copyShine, cb->items[0].get());
  EXPECT_EQ(outside, cb->items[1].get()) << "outside the tree: the same object";
  EXPECT_EQ(copy, cb->items[2].get());
  EXPECT_EQ(outside, cs->other.get());
  EXPECT_EQ(po, cs->peer.get());

  ASSERT_EQ(3u, cb->onPing.size()) << "run-time entries stay with the behaviour that added them";
  // Pings the copy before the original, so that anything found on ps at this point could only have
  // come through an entry that was not redirected.
  cb->Ping();
  EXPECT_EQ(3, cs->lastArg);
  EXPECT_EQ(copyShine, cs->held.get());
  EXPECT_EQ("hello", po->lastText);
  EXPECT_EQ(0, ps->lastArg) << "the original's entries are not the copy's";
  EXPECT_FALSE(ps->held);
  // The original still reaches its own tree.
  pb->Ping();
  EXPECT_EQ(3, ps->lastArg);
  EXPECT_EQ(shine, ps->held.get());
}

TEST_F(Instantiating, CopyIsAwakeAtOnceAndStartsInTheNextFrame) {
  ps->SetEnabled(false);
  GameObject* hidden = t.Make("Hidden", ball);
  hidden->SetActive(false);
  t.Add<Probe>(hidden);
  Probe::Journal().clear();

  GameObject* copy = t.world.Instantiate(*ball);
  // Shine's probe is disabled and so wakes without OnEnable. Hidden's object is inactive and its
  // probe journals nothing. The parent is awake and enabled before its child wakes.
  EXPECT_EQ((std::vector<std::string>{"Ball(Clone).Awake", "Ball(Clone).OnEnable", "Shine.Awake"}), Probe::Journal());
  EXPECT_FALSE(copy->GetComponent<Probe>()->started());
  EXPECT_FALSE(copy->transform().GetChild(0)->gameObject().GetComponent<Probe>()->enabled());
  EXPECT_FALSE(copy->transform().GetChild(1)->gameObject().activeSelf());
  t.Step();
  EXPECT_TRUE(copy->GetComponent<Probe>()->started());
}

TEST_F(Instantiating, CopyUnderAnInactiveParentSleeps) {
  GameObject* holder = t.Make("Holder");
  holder->SetActive(false);
  GameObject* copy = t.world.Instantiate(*ball, &holder->transform());
  EXPECT_TRUE(Probe::Journal().empty());
  holder->SetActive(true);
  // Switching the parent on runs the steps the copy had skipped, each of them once.
  EXPECT_EQ("Awake OnEnable", Joined(Probe::StepsOf("Ball(Clone)")));
  EXPECT_TRUE(copy->activeInHierarchy());
}

TEST_F(Instantiating, AwakeThatSwitchesOnAPartOfTheCopyWakesItOnce) {
  GameObject* hidden = t.Make("Hidden", ball);
  hidden->SetActive(false);
  t.Add<Probe>(hidden);
  // The hook runs in the middle of waking the copy. Hidden can then be reached both by this
  // SetActive and by the rest of the waking, and must still wake only once.
  Probe::Hooks()["Ball(Clone).Awake"] = [](Probe& p) { p.transform().Find("Hidden")->gameObject().SetActive(true); };
  Probe::Journal().clear();
  t.world.Instantiate(*ball);
  EXPECT_EQ("Awake OnEnable", Joined(Probe::StepsOf("Hidden")));
}

TEST_F(Instantiating, DestroyedOriginalGivesNothing) {
  t.world.DestroyImmediate(ball);
  Probe::Journal().clear();
  // Shine was destroyed along with its parent, so copying it yields null and wakes no probe.
  EXPECT_EQ(nullptr, t.world.Instantiate(*shine));
  EXPECT_TRUE(Probe::Journal().empty());
}

}  // namespace
}  // namespace gemar::testing
