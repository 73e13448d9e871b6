// The monarch flock: spawning (offsets, template order, the faults of ordered
// flocks), the flock rules with a neighbour below, at and beyond 1 and none,
// turning back at the area's edge, the marker-driven flock's removal with loss
// and re-find, agents without a flock object, and the neighbour search giving
// the very flight of the all-pairs loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ar/image_target.h"
#include "tests/story/story_world.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// Exact comparison is fine here, as small whole numbers have no rounding error in a float.
bool Whole(float v) { return std::floor(v) == v; }

// The offsets are whole numbers from -3 to 2 on each axis, so 3 itself is out of range. They are
// measured from a flock placed off the origin, which shows that its position is added.
TEST(GlobalFlock, SpawnsAtWholeUnitOffsetsAroundItself) {
  StoryWorld w;
  GlobalFlock* f = w.MakeFlock({"Red", "Yellow", "Blue"}, 15, false, {10, 0, -4});
  w.Step(1, 0);  // no time passes: the butterflies stay where they were put
  ASSERT_EQ(15u, f->allButterfly.size());
  ExpectVec({10, 0, -4}, f->goalPos, "the goal starts at the flock object");
  for (auto& b : f->allButterfly) {
    ASSERT_TRUE(b);
    EXPECT_EQ(&f->transform(), b->transform().parent());
    Vec3 offset = b->transform().position() - Vec3{10, 0, -4};
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(Whole(offset[i])) << offset[i];
      EXPECT_GE(offset[i], -3);
      EXPECT_LE(offset[i], 2);
    }
    ExpectVec({0, 0, 0}, b->transform().eulerAngles());
  }
}

// One flock to spawn, with the entries and the number of log lines it should give.
struct OrderCase {
  const char* name;
  std::vector<std::string> templates;
  int count;
  std::vector<std::string> expected;  // template of each entry, "" for none
  int logs;
};

class FlockOrder : public ::testing::TestWithParam<OrderCase> {};

// Templates are handed out in turn and start over when they run out: five butterflies from Red and
// Blue give Red, Blue, Red, Blue, Red, with one log line. Without templates the list still has its
// three entries, but they are empty.
TEST_P(FlockOrder, OrderedFlocksFollowTheTemplateList) {
  const OrderCase& c = GetParam();
  StoryWorld w;
  GlobalFlock* f = w.MakeFlock(c.templates, c.count, true);
  w.Step(1, 0);
  std::vector<std::string> got;
  for (auto& b : f->allButterfly) got.push_back(b ? b->name : "");
  EXPECT_EQ(c.expected, got);
  EXPECT_EQ(c.logs, w.LogsContaining("GlobalFlock on \"Flock\""));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FlockOrder,
    ::testing::Values(OrderCase{"OnePerTemplate", {"Red", "Yellow", "Blue"}, 3, {"Red(Clone)", "Yellow(Clone)", "Blue(Clone)"}, 0},
                      OrderCase{"MoreButterfliesRepeatTheTemplates", {"Red", "Blue"}, 5,
                                {"Red(Clone)", "Blue(Clone)", "Red(Clone)", "Blue(Clone)", "Red(Clone)"}, 1},
                      OrderCase{"NoTemplatesNoButterflies", {}, 3, {"", "", ""}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two butterflies of a flock at the origin: A at the origin looking along z,
// B at `distance` along x; the goal straight above.
struct RulesRig {
  StoryWorld w;
  GlobalFlock* flock;
  MonarchFlock* a;
  // Set only when the rig is built with a neighbour; do not read it otherwise.
  MonarchFlock* b;
  explicit RulesRig(float distance, bool neighbour = true) {
    // An ordered flock makes entry 0 and entry 1 known butterflies, so a and b can be picked by
    // index.
    flock = w.MakeFlock({"Red", "Yellow"}, neighbour ? 2 : 1, true);
    // The agents get their first frames before the rig places them, because flying would change
    // the positions, headings and speeds set below.
    w.Step(2);
    a = StoryWorld::Agent(flock->allButterfly[0]);
    a->transform().SetPosition({0, 0, 0});
    a->transform().SetRotation(math::Identity());
    a->speed = 1.5f;
    if (neighbour) {
      b = StoryWorld::Agent(flock->allButterfly[1]);
      b->transform().SetPosition({distance, 0, 0});
      b->speed = 1.2f;
    }
    // Moved away from where the flock started it, so that the goal adds (0, 5, 0) to A's
    // direction.
    flock->goalPos = {0, 5, 0};
  }
};

struct RulesCase {
  const char* name;
  float distance;
  bool neighbour;
  bool counted;
  Vec3 direction;  // centre + avoid - own, when counted
};

class FlockRules : public ::testing::TestWithParam<RulesCase> {};

// Calls ApplyRules directly instead of running a frame, so A neither flies on nor turns for
// another reason before it is checked.
TEST_P(FlockRules, NeighboursWithinTheDistanceSteerAndSetTheSpeed) {
  const RulesCase& c = GetParam();
  RulesRig r(c.distance, c.neighbour);
  float dt = r.w.world.time().deltaTime;
  r.a->ApplyRules();
  // With nobody close enough the rules must leave both speed and heading alone.
  if (!c.counted) {
    EXPECT_FLOAT_EQ(1.5f, r.a->speed) << "speed kept";
    ExpectVec({0, 0, 0}, r.a->transform().eulerAngles(), "heading kept");
    return;
  }
  // The sum is divided by the number of neighbours, here one, so A gets 1.3 and its own 1.5 plays
  // no part.
  EXPECT_FLOAT_EQ(0.1f + 1.2f, r.a->speed) << "the speed sum starts at 0.1";
  // One call turns A only part of the way, by a share of 4 times the frame time: a frame of 1/60 s
  // gives about 0.067. For B at 0.5 the direction is (0.5, 5, 0) plus the push away of (-0.5, 0,
  // 0), so (0, 5, 0); at exactly 1 there is no push and (1, 5, 0) remains.
  Quat expected = math::Slerp(math::Identity(), math::LookRotation(c.direction), 4 * dt);
  ExpectVec(math::ForwardOf(expected), r.a->transform().forward(), "turned towards the centre, goal and away");
}

// centre = parentPos + B = (d, 0, 0), plus goal - own (0, 5, 0); avoid adds
// own - B only below 1.
INSTANTIATE_TEST_SUITE_P(Cases, FlockRules,
                         ::testing::Values(RulesCase{"Below1", 0.5f, true, true, {0, 5, 0}},
                                           RulesCase{"At1", 1.0f, true, true, {1, 5, 0}},
                                           RulesCase{"Beyond1", 1.5f, true, false, {}},
                                           RulesCase{"None", 0, false, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlockRules, AButterflyAtTheAreaEdgeTurnsBackWithASlowerSpeed) {
  // The edge itself counts as outside: 3.0 turns back just as 4.5 does, while 2.9 below does not.
  for (float out : {3.0f, 4.5f}) {
    // Built without a neighbour, so the flock rules cannot be what changes the speed or heading.
    RulesRig r(0, false);
    r.a->transform().SetPosition({out, 0, 0});
    r.w.Step();
    EXPECT_TRUE(r.a->turning) << out;
    EXPECT_GE(r.a->speed, 0.5f);
    EXPECT_LE(r.a->speed, 1.0f);
    // A starts out looking along z, with an x of 0, and stands on the positive x side, so even a
    // slight turn homewards makes x negative.
    EXPECT_LT(r.a->transform().forward().x, 0) << "turning towards the flock object";
  }
  RulesRig inside(0, false);
  inside.a->transform().SetPosition({2.9f, 0, 0});
  inside.w.Step();
  EXPECT_FALSE(inside.a->turning);
}

TEST(FlockAgent, WithoutAFlockObjectItOnlyFliesForward) {
  StoryWorld w;
  // A quarter turn about y makes it face along x, so keeping its heading can be read from one
  // component.
  GameObject* lone = w.world.Instantiate(*w.Template("Plain"), {0, 0, 0}, math::Euler({0, 90, 0}));
  w.Step();
  auto* agent = lone->GetComponent<Flock>();
  // Taken after the first frame, so the distance below covers exactly the ten frames that follow.
  Vec3 before = lone->transform().position();
  w.Step(10);
  EXPECT_NEAR(agent->speed * 10 * TestWorld::kFrame, glm::distance(before, lone->transform().position()), 1e-4f);
  EXPECT_NEAR(1, lone->transform().forward().x, 1e-4f) << "its heading is kept";
  // Eleven frames have run by now, so the missing flock is reported once and not on every frame.
  EXPECT_EQ(1, w.LogsContaining("holds no GlobalFlock or GlobalFlockHandler"));
}

// A flock handler on the same object as its image target, so that the marker being found or lost
// drives it. The destroy flag turns the timed removal on.
struct HandlerRig {
  StoryWorld w;
  GameObject* marker;
  GlobalFlockHandler* handler;
  explicit HandlerRig(bool destroy) {
    marker = w.Make("ImageTarget");
    w.Add<ImageTarget>(marker);
    handler = w.Add<GlobalFlockHandler>(marker);
    handler->butterflyTemplates = w.Templates({"Red", "Plain"});
    handler->destroy = destroy;
    w.Step();
  }
  // Counts the marker's direct children that still exist, whatever the handler's own list says;
  // that list keeps its entries after the butterflies have gone.
  int Live() const {
    int n = 0;
    for (auto& o : w.world.objects()) n += o->alive() && o->live() && o->transform().parent() == &marker->transform();
    return n;
  }
};

// Butterfly n goes at 10 + n seconds after the find. The waits add up to 9.9, 10.1, 23.9, 24.1 and
// 25.1 s, just before and after each moment, so frame steps cannot blur the result.
TEST(GlobalFlockHandler, RemovesItsButterfliesOneASecondFromTenSecondsAfterTheFind) {
  HandlerRig r(true);
  r.w.Marker(TrackingStatus::Tracked);
  ASSERT_EQ(15u, r.handler->allButterfly.size());
  // Handles turn false once their object is destroyed. These are copies, so they can be checked
  // without going through the list.
  Handle<GameObject> first = r.handler->allButterfly[0], last = r.handler->allButterfly[14];
  r.w.Wait(9.9f);
  EXPECT_TRUE(first);
  r.w.Wait(0.2f);
  EXPECT_FALSE(first) << "butterfly 0 at 10 s";
  EXPECT_EQ(14, r.Live());
  r.w.Wait(13.8f);
  EXPECT_TRUE(last);
  r.w.Wait(0.2f);
  EXPECT_FALSE(last) << "butterfly 14 at 24 s";
  // The removed butterflies leave empty entries, so the list keeps its size until it is cleared as
  // a whole.
  EXPECT_EQ(15u, r.handler->allButterfly.size());
  r.w.Wait(1);
  EXPECT_TRUE(r.handler->allButterfly.empty()) << "the list goes at 25 s";
}

TEST(GlobalFlockHandler, LosingTheMarkerRemovesTheRestAndAFindBringsANewFlock) {
  HandlerRig r(true);
  r.w.Marker(TrackingStatus::NoPose);
  EXPECT_EQ(0, r.Live()) << "lost before any find: nothing to remove";
  r.w.Marker(TrackingStatus::Tracked);
  r.w.Wait(12.5f);
  // Butterflies 0, 1 and 2 went at 10, 11 and 12 s, which leaves 12 of the 15.
  EXPECT_EQ(12, r.Live());
  r.w.Marker(TrackingStatus::NoPose);
  // The removal is given a frame to take effect before the children are counted.
  r.w.Step();
  EXPECT_EQ(0, r.Live());
  EXPECT_TRUE(r.handler->allButterfly.empty());
  r.w.Marker(TrackingStatus::Tracked);
  EXPECT_EQ(15, r.Live());
  // The old removal would have taken its next butterfly at 13 s, half a second into this wait, so
  // a full count of 15 shows it has stopped.
  r.w.Wait(9);
  EXPECT_EQ(15, r.Live()) << "the old removal was cancelled; the new one starts 10 s after this find";
}

// Built without timed removal, so the whole flock is still there after 120 frames and each entry
// can be dereferenced.
TEST(GlobalFlockHandler, ItsAgentsFlyByItsSettingsWithoutAGlobalFlock) {
  HandlerRig r(false);
  r.handler->areaSize = 1;
  r.w.Marker(TrackingStatus::Tracked);
  r.w.Step(120);
  bool someTurned = false;
  for (auto& b : r.handler->allButterfly) {
    auto* agent = b->GetComponent<FlockAgent>();
    // A non-null centre means that the agent found the handler to fly by, although the scene has
    // no GlobalFlock.
    ASSERT_NE(nullptr, agent->Centre());
    someTurned = someTurned || agent->turning;
  }
  EXPECT_TRUE(someTurned) << "an area of 1 turns butterflies back";
  EXPECT_EQ(0, r.w.LogsContaining("holds no GlobalFlock"));
}

// The same flock flown twice from the same seed, once with the neighbour grid
// and once with the loop over every entry: bit for bit the same flight.
struct Flight {
  std::vector<Vec3> positions;
  std::vector<Quat> rotations;
  std::vector<float> speeds;
};

Flight Fly(bool allPairs) {
  StoryWorld w;
  // Seeded after the world is made and before the flock is, so both flights draw the same random
  // numbers for their spawning and turning.
  Random::InitState(3);
  // Spawn offsets have six values per axis, so 300 butterflies share 216 places and some start on
  // the same spot. That gives the search crowded cells and neighbours at distance zero.
  GlobalFlock* f = w.MakeFlock({"Red", "Yellow", "Blue"}, 300, false, {1, 2, 3});
  // Chosen before the first frame, so the whole flight uses one kind of search.
  f->neighbours().allPairs = allPairs;
  w.Step(100);
  Flight out;
  for (auto& b : f->allButterfly) {
    out.positions.push_back(b->transform().position());
    out.rotations.push_back(b->transform().rotation());
    out.speeds.push_back(b->GetComponent<FlockAgent>()->speed);
  }
  return out;
}

// Compared without any margin. Float sums depend on the order of their terms, so a grid that found
// the same neighbours but added them in another order could already fail; keep the visiting order
// when changing the search.
TEST(FlockNeighbours, TheGridFliesExactlyAsTheAllPairsLoop) {
  Flight grid = Fly(false), all = Fly(true);
  ASSERT_EQ(all.positions.size(), grid.positions.size());
  for (size_t i = 0; i < all.positions.size(); ++i) {
    for (int k = 0; k < 3; ++k) ASSERT_EQ(all.positions[i][k], grid.positions[i][k]) << i;
    for (int k = 0; k < 4; ++k) ASSERT_EQ(all.rotations[i][k], grid.rotations[i][k]) << i;
    ASSERT_EQ(all.speeds[i], grid.speeds[i]) << i;
  }
}

}  // namespace
}  // namespace gemar::testing
