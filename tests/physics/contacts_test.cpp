// Contacts: which pairs meet, the enter / stay / exit sequence, what a solid
// contact tells each side, colliders that leave during a contact (also from
// inside a callback), contacts on a child collider's body, and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/trace.h"
#include "tests/physics/physics_rig.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// Brings colliders together in small scenes, runs fixed steps and compares the journal lines that
// Listener behaviours write, such as "A.TriggerEnter(B)". The order of lines is part of the
// result: the object made first is side a and hears an event before side b, so creation order in a
// test must not be changed lightly. Tests clear the journal to look at one phase, while the
// world's trace keeps its contact events, an enter and an exit per contact without the stays. A
// scene gives a listener only to the sides whose lines it wants to compare.
enum class Kind { Static, Kinematic, Dynamic };

// Static means a collider with no Rigidbody at all; the other two kinds differ only in the
// kinematic flag. Both sides get a listener, so a reported pair leaves one line from each.
void Build(PhysicsWorld& t, const std::string& name, Kind kind, bool trigger, Vec3 at) {
  GameObject* o = t.Object(name, at);
  t.Box(o, {1, 1, 1}, trigger);
  if (kind != Kind::Static) t.Body(o, kind == Kind::Kinematic);
  t.Listen(o);
}

// The table amounts to two rules. A pair with a trigger on either side reports trigger events once
// at least one side has a body, kinematic or not. A pair of solids reports collisions only if one
// side is dynamic, so a solid kinematic box against a wall stays silent.
TEST(PairRule, WhichPairsReportWhat) {
  struct Case {
    Kind a;
    bool aTrigger;
    Kind b;
    bool bTrigger;
    const char* expected;  // what A hears first, "" for nothing
  } cases[] = {
      {Kind::Static, false, Kind::Static, false, ""},
      {Kind::Static, true, Kind::Static, false, ""},
      {Kind::Static, true, Kind::Static, true, ""},
      {Kind::Kinematic, false, Kind::Static, false, ""},
      {Kind::Kinematic, false, Kind::Kinematic, false, ""},
      {Kind::Kinematic, true, Kind::Static, false, "A.TriggerEnter(B)"},
      {Kind::Kinematic, false, Kind::Static, true, "A.TriggerEnter(B)"},
      {Kind::Kinematic, true, Kind::Kinematic, true, "A.TriggerEnter(B)"},
      {Kind::Dynamic, false, Kind::Static, false, "A.CollisionEnter(B)"},
      {Kind::Dynamic, false, Kind::Kinematic, false, "A.CollisionEnter(B)"},
      {Kind::Dynamic, false, Kind::Dynamic, false, "A.CollisionEnter(B)"},
      {Kind::Static, false, Kind::Dynamic, false, "A.CollisionEnter(B)"},
      {Kind::Dynamic, true, Kind::Static, false, "A.TriggerEnter(B)"},
      {Kind::Dynamic, false, Kind::Static, true, "A.TriggerEnter(B)"},
      {Kind::Static, true, Kind::Dynamic, true, "A.TriggerEnter(B)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.a) << c.aTrigger << " vs " << static_cast<int>(c.b)
                                      << c.bTrigger);
    PhysicsWorld t;
    Build(t, "A", c.a, c.aTrigger, {0, 0, 0});
    // Unit boxes 0.6 apart overlap by 0.4, so the pair already touches at the first step and
    // nothing has to move.
    Build(t, "B", c.b, c.bTrigger, {0.6f, 0, 0});
    // Exactly one step: a second would add stay lines and break the count of two.
    t.Steps(1);
    if (std::string(c.expected).empty()) {
      EXPECT_TRUE(t.journal.empty()) << ::testing::PrintToString(t.journal);
      continue;
    }
    ASSERT_EQ(2u, t.journal.size()) << ::testing::PrintToString(t.journal);
    EXPECT_EQ(c.expected, t.journal[0]);
    std::string other = c.expected;
    // Turns A's line into B's: "A.TriggerEnter(B)" becomes "B.TriggerEnter(A)". Searching for
    // "(B)" with its brackets avoids the leading "B.", and equal lengths keep the positions valid.
    other.replace(other.find("A."), 2, "B.").replace(other.find("(B)"), 3, "(A)");
    EXPECT_EQ(other, t.journal[1]) << "side B hears it next";
  }
}

TEST(PairRule, TriggersNeverPush) {
  PhysicsWorld t;
  GameObject* ball = t.Object("Ball", {0, 0, 0});
  t.Sphere(ball);
  Rigidbody* b = t.Body(ball);
  // Deep inside the ball, so a solid contact here would push it out and show up in both checks
  // below.
  GameObject* zone = t.Object("Zone", {0.3f, 0, 0});
  t.Box(zone, {1, 1, 1}, true);
  t.Steps(5);
  ExpectVec({0, 0, 0}, ball->transform().position(), 1e-6f);
  ExpectVec({0, 0, 0}, b->velocity, 1e-6f);
}

TEST(Triggers, EnterStayExitAsABodyPassesThrough) {
  PhysicsWorld t;
  GameObject* ball = t.Object("Ball", {-3, 0, 0});
  t.Sphere(ball, 0.25f);
  t.Body(ball)->velocity = {5, 0, 0};  // 0.1 per step
  t.Listen(ball);
  GameObject* gate = t.Object("Gate", {0, 0, 0});
  t.Box(gate, {1, 1, 1}, true);
  t.Listen(gate);
  // At 0.1 per step the ball goes from -3 to 4, which leaves many steps after the exit near 0.75
  // for any stray line to appear.
  t.Steps(70);
  auto ballLines = t.Of("Ball.");
  ASSERT_GE(ballLines.size(), 3u);
  EXPECT_EQ("Ball.TriggerEnter(Gate)", ballLines.front());
  EXPECT_EQ("Ball.TriggerExit(Gate)", ballLines.back());
  // Checks all lines between the first and the last. Writing i + 1 < size avoids subtracting from
  // an unsigned size.
  for (size_t i = 1; i + 1 < ballLines.size(); ++i) EXPECT_EQ("Ball.TriggerStay(Gate)", ballLines[i]);
  // Touching from x = -0.75 to 0.75: about 15 steps at 0.1 per step.
  EXPECT_NEAR(15, static_cast<int>(ballLines.size()) - 1, 1);
  auto gateLines = t.Of("Gate.");
  ASSERT_EQ(ballLines.size(), gateLines.size());
  EXPECT_EQ("Gate.TriggerEnter(Ball)", gateLines.front());
  EXPECT_EQ("Gate.TriggerExit(Ball)", gateLines.back());
  // Stays are left out of the trace, so a long contact still gives two events. The ball was made
  // first and is therefore side a.
  EXPECT_EQ((std::vector<std::string>{"trigger_enter", "trigger_exit"}), t.Texts("contact", "event"));
  EXPECT_EQ((std::vector<std::string>{"Ball", "Ball"}), t.Texts("contact", "a"));
  EXPECT_EQ((std::vector<std::string>{"Gate", "Gate"}), t.Texts("contact", "b"));
}

TEST(Collisions, ABallFallsOntoAStaticBoxAndIsLiftedOff) {
  PhysicsWorld t;
  GameObject* floor = t.Object("Floor", {0, 0, 0});
  t.Box(floor, {10, 1, 10});
  t.Listen(floor);
  GameObject* ball = t.Object("Ball", {0, 2, 0});
  t.Sphere(ball);
  Rigidbody* b = t.Body(ball, false, true);
  Listener* l = t.Listen(ball);
  // The ball's centre has to fall from 2 to 1, which takes about 22 steps. The rest of the 60 let
  // it settle, so the last line is a stay.
  t.Steps(60);
  auto lines = t.Of("Ball.");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("Ball.CollisionEnter(Floor)", lines.front());
  EXPECT_EQ("Ball.CollisionStay(Floor)", lines.back()) << "it rests on the floor";
  EXPECT_NEAR(1.0f, ball->transform().position().y, 0.05f);
  // What the ball heard on impact: the floor, no body, the floor's normal up,
  // and the floor coming at it from below.
  EXPECT_EQ("Floor", l->last.gameObject().name);
  // The floor has no Rigidbody, so there is none to report.
  EXPECT_EQ(nullptr, l->last.rigidbody);
  ExpectVec({0, 1, 0}, l->last.normal, 1e-3f, "normal");
  // Positive because it is the floor's velocity minus the ball's: 0 - (-4.4). The root is about
  // 4.39, and since gravity adds 0.196 per step, the tolerance covers where within a step the
  // impact falls.
  EXPECT_NEAR(std::sqrt(2 * 9.81f * 0.98f), l->last.relativeVelocity.y, 0.15f) << "the speed it came in with";
  EXPECT_NEAR(0.5f, l->last.point.y, 0.05f);
  EXPECT_EQ("Floor.CollisionEnter(Ball)", t.Of("Floor.").front());

  // Without gravity the ball keeps the upward 5 and climbs 0.1 per step, so it leaves once and
  // does not fall back into a second contact.
  b->useGravity = false;
  b->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  t.journal.clear();
  t.Steps(10);
  // The floor came first, so it hears each event first. The step that lifts the
  // ball still starts in contact.
  EXPECT_EQ((std::vector<std::string>{"Floor.CollisionStay(Ball)", "Ball.CollisionStay(Floor)",
                                      "Floor.CollisionExit(Ball)", "Ball.CollisionExit(Floor)"}),
            t.journal);
  // Clearing the journal did not clear the trace, so this covers the whole run: a single enter
  // also means the ball did not bounce off and land again.
  EXPECT_EQ((std::vector<std::string>{"collision_enter", "collision_exit"}), t.Texts("contact", "event"));
}

TEST(Collisions, TwoDynamicBodiesHearEachOthersBody) {
  PhysicsWorld t;
  GameObject* a = t.Object("A", {0, 0, 0});
  t.Sphere(a);
  Rigidbody* ba = t.Body(a);
  ba->velocity = {2, 0, 0};
  Listener* la = t.Listen(a);
  GameObject* b = t.Object("B", {1.5f, 0, 0});
  t.Sphere(b);
  Rigidbody* bb = t.Body(b);
  Listener* lb = t.Listen(b);
  // The gap between the surfaces is 0.5 and A closes 0.04 per step, so they meet after about 13
  // steps.
  t.Steps(30);
  // Asserted before the values are compared, since last only means something once a collision has
  // been heard.
  ASSERT_EQ(bb, la->last.rigidbody);
  ASSERT_EQ(ba, lb->last.rigidbody);
  // Each side gets the other's velocity minus its own, taken before the impact: 0 - 2 for A and 2
  // - 0 for B. The normals mirror each other in the same way.
  ExpectVec({-2, 0, 0}, la->last.relativeVelocity, 1e-3f, "B minus A going in");
  ExpectVec({2, 0, 0}, lb->last.relativeVelocity, 1e-3f);
  ExpectVec({-1, 0, 0}, la->last.normal, 1e-3f, "from B towards A");
  ExpectVec({1, 0, 0}, lb->last.normal, 1e-3f);
  EXPECT_GT(bb->velocity.x, 0.0f) << "B was pushed";
}

// How a collider leaves the world in the middle of a contact.
enum class Leave { DisableCollider, Deactivate, Destroy, DestroyImmediate };

// The gate hears one exit however the ball goes. The ball's own listener hears it only when just
// the collider is disabled, because its object is then still active; a deactivated or destroyed
// object is told nothing.
TEST(Leaving, ExitOnceThenNothing) {
  struct Case {
    Leave how;
    bool ownSideHearsExit;
  } cases[] = {{Leave::DisableCollider, true},
               {Leave::Deactivate, false},
               {Leave::Destroy, false},
               {Leave::DestroyImmediate, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.how));
    PhysicsWorld t;
    GameObject* ball = t.Object("Ball", {0, 0, 0});
    Collider* collider = t.Sphere(ball);
    t.Body(ball);
    t.Listen(ball);
    GameObject* gate = t.Object("Gate", {0, 0, 0});
    t.Box(gate, {2, 2, 2}, true);
    t.Listen(gate);
    // Two steps give one enter and one stay, so the contact is well established before the ball
    // leaves.
    t.Steps(2);
    ASSERT_EQ((std::vector<std::string>{"Ball.TriggerEnter(Gate)", "Gate.TriggerEnter(Ball)",
                                        "Ball.TriggerStay(Gate)", "Gate.TriggerStay(Ball)"}),
              t.journal);
    t.journal.clear();
    switch (c.how) {
      case Leave::DisableCollider: collider->SetEnabled(false); break;
      case Leave::Deactivate: ball->SetActive(false); break;
      // Takes effect at the end of the frame, unlike the DestroyImmediate case below.
      case Leave::Destroy: t.world.Destroy(ball); break;
      case Leave::DestroyImmediate: t.world.DestroyImmediate(ball); break;
    }
    t.Steps(3);
    std::vector<std::string> expected{"Gate.TriggerExit(Ball)"};
    // Put in front because the ball was made first and hears events before the gate. For
    // Leave::Destroy the two stay lines then go ahead of the gate's exit, which makes three lines.
    if (c.ownSideHearsExit) expected.insert(expected.begin(), "Ball.TriggerExit(Gate)");
    // Destroyed at the end of the frame: that frame's step still finds them touching.
    if (c.how == Leave::Destroy) expected.insert(expected.begin(), {"Ball.TriggerStay(Gate)", "Gate.TriggerStay(Ball)"});
    EXPECT_EQ(expected, t.journal);
    EXPECT_EQ((std::vector<std::string>{"trigger_enter", "trigger_exit"}), t.Texts("contact", "event"));
    // Coming back starts a new contact.
    if (c.how == Leave::DisableCollider || c.how == Leave::Deactivate) {
      // Only for the two cases in which the ball still exists; after either destroy, both collider
      // and ball point at something gone.
      t.journal.clear();
      // Both switches are turned on whichever one was turned off, so the same lines serve both
      // cases.
      collider->SetEnabled(true);
      ball->SetActive(true);
      t.Steps(1);
      EXPECT_EQ((std::vector<std::string>{"Ball.TriggerEnter(Gate)", "Gate.TriggerEnter(Ball)"}), t.journal);
    }
  }
}

// Destroys the ball while its contact is still being delivered. Delivery has to skip listeners
// that are gone, and the gate gets an exit only if it had heard the enter.
TEST(Leaving, DestroyInsideACallbackIsSafe) {
  // Each row spells out the whole journal. The ball carries two listeners, so its lines come in
  // pairs until it is destroyed; in the first row the first listener destroys it, and the second
  // adds no line.
  struct Case {
    const char* who;         // whose callback destroys the ball
    const char* when;
    std::vector<std::string> expected;
  } cases[] = {
      // The ball (side a) destroys itself on enter: the gate never heard the enter, so hears nothing.
      {"Ball", "TriggerEnter", {"Ball.TriggerEnter(Gate)"}},
      // The gate destroys the ball on enter: it hears the exit right after its callback.
      {"Gate",
       "TriggerEnter",
       {"Ball.TriggerEnter(Gate)", "Ball.TriggerEnter(Gate)", "Gate.TriggerEnter(Ball)", "Gate.TriggerExit(Ball)"}},
      {"Gate",
       "TriggerStay",
       {"Ball.TriggerEnter(Gate)", "Ball.TriggerEnter(Gate)", "Gate.TriggerEnter(Ball)", "Ball.TriggerStay(Gate)",
        "Ball.TriggerStay(Gate)", "Gate.TriggerStay(Ball)", "Gate.TriggerExit(Ball)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.who) + " " + c.when);
    PhysicsWorld t;
    GameObject* ball = t.Object("Ball", {0, 0, 0});
    t.Sphere(ball);
    t.Body(ball);
    Listener* lb = t.Listen(ball);
    t.Listen(ball);  // a second listener: hears each event too, but nothing once the ball is gone
    GameObject* gate = t.Object("Gate", {0, 0, 0});
    t.Box(gate, {2, 2, 2}, true);
    Listener* lg = t.Listen(gate);
    // lb is the first of the ball's two listeners, so the second is still waiting for its call
    // when the ball goes.
    Listener* actor = std::string(c.who) == "Ball" ? lb : lg;
    actor->actOn = c.when;
    // Runs once per row: the chosen event cannot come again without the ball, so the dangling
    // pointer is not passed a second time.
    actor->action = [&] { t.world.DestroyImmediate(ball); };
    // The latest trigger is the stay in step 2; the steps after it show that nothing more arrives.
    t.Steps(4);
    EXPECT_EQ(c.expected, t.journal);
  }
}

// A mouth that switches off what it swallows: the enter still reaches every
// behaviour of both objects, whichever was made first, and the exit follows.
TEST(Leaving, AColliderSwitchedOffDuringAnEnterStillReachesBothSides) {
  // Both creation orders are run, because the order decides whether the switch-off comes before or
  // after the ball's listeners have been called.
  for (bool headFirst : {true, false}) {
    SCOPED_TRACE(headFirst ? "head is side a" : "ball is side a");
    PhysicsWorld t;
    GameObject* head = nullptr;
    GameObject* ball = nullptr;
    Collider* ballCollider = nullptr;
    // The two builders capture by reference, so either order fills the same pointers and the rest
    // of the test need not know which ran first.
    auto makeHead = [&] {
      head = t.Object("Head", {0, 0, 0});
      t.Box(head, {2, 2, 2}, true);
    };
    auto makeBall = [&] {
      ball = t.Object("Ball", {0, 0, 0});
      ballCollider = t.Sphere(ball);
      t.Body(ball);
    };
    if (headFirst) makeHead(), makeBall();
    else makeBall(), makeHead();
    // The first of the head's two listeners does the switching off. With the head as side a, its
    // second listener and both of the ball's are still to be called at that moment.
    Listener* mouth = t.Listen(head);
    t.Listen(head);
    t.Listen(ball);
    t.Listen(ball);
    mouth->actOn = "TriggerEnter";
    // Only the collider goes; the ball object stays active, and that is why its listeners also
    // expect the exit.
    mouth->action = [&] { ballCollider->SetEnabled(false); };
    t.Steps(3);
    std::vector<std::string> headEnter{"Head.TriggerEnter(Ball)", "Head.TriggerEnter(Ball)"};
    std::vector<std::string> ballEnter{"Ball.TriggerEnter(Head)", "Ball.TriggerEnter(Head)"};
    std::vector<std::string> headExit{"Head.TriggerExit(Ball)", "Head.TriggerExit(Ball)"};
    std::vector<std::string> ballExit{"Ball.TriggerExit(Head)", "Ball.TriggerExit(Head)"};
    std::vector<std::string> expected;
    // Side a's pair comes before side b's, for the enters and then for the exits. Disabling the
    // collider during an enter must not let an exit slip in before the remaining enters.
    for (auto* part : headFirst ? std::vector{&headEnter, &ballEnter, &headExit, &ballExit}
                                : std::vector{&ballEnter, &headEnter, &ballExit, &headExit})
      expected.insert(expected.end(), part->begin(), part->end());
    EXPECT_EQ(expected, t.journal);
    EXPECT_EQ((std::vector<std::string>{"trigger_enter", "trigger_exit"}), t.Texts("contact", "event"));
  }
}

TEST(Leaving, ASceneTeardownTellsNothingToWhatIsBeingDestroyed) {
  PhysicsWorld t;
  GameObject* ball = t.Object("Ball", {0, 0, 0});
  t.Sphere(ball);
  t.Body(ball);
  t.Listen(ball);
  GameObject* gate = t.Object("Gate", {0, 0, 0});
  t.Box(gate, {2, 2, 2}, true);
  t.Listen(gate);
  // One step, so both sides have heard the enter and each would be owed an exit.
  t.Steps(1);
  t.journal.clear();
  // An empty scene takes the place of this one. ball and gate must not be used from here on; the
  // journal belongs to the rig and can still be read.
  t.world.ReplaceScene({}, {});
  t.Steps(2);
  // The ball went first: the gate, still standing, heard its exit; nothing after that.
  EXPECT_EQ((std::vector<std::string>{"Gate.TriggerExit(Ball)"}), t.journal);
}

// The car has a body but no collider, and the bumper a collider but no body of its own, so the car
// can hear the gate only through its child.
TEST(ChildColliders, ContactsReachTheBodyObjectToo) {
  PhysicsWorld t;
  GameObject* car = t.Object("Car", {-3, 0, 0});
  Rigidbody* body = t.Body(car);
  body->velocity = {10, 0, 0};
  t.Listen(car);
  // The position is in world space although a parent is given. Taken as local it would put the
  // bumper at -5.5, and 20 steps of 0.2 would not bring it to the gate.
  GameObject* bumper = t.Object("Bumper", {-2.5f, 0, 0}, car);
  Collider* collider = t.Box(bumper, {0.5f, 0.5f, 0.5f}, true);
  t.Listen(bumper);
  GameObject* gate = t.Object("Gate", {0, 0, 0});
  t.Box(gate, {1, 1, 1}, true);
  t.Listen(gate);
  EXPECT_EQ(body, collider->attachedRigidbody());
  // The bumper's front starts at -2.25 and the gate begins at -0.5, so at 0.2 per step they meet
  // in the ninth step.
  t.Steps(20);
  auto enters = std::vector<std::string>(t.journal.begin(), t.journal.begin() + 3);
  // The collider's own object hears first, then the object with the body, then the other side. The
  // gate is told of the bumper, which owns the collider, and not of the car.
  EXPECT_EQ((std::vector<std::string>{"Bumper.TriggerEnter(Gate)", "Car.TriggerEnter(Gate)", "Gate.TriggerEnter(Bumper)"}),
            enters);
  EXPECT_GT(bumper->transform().position().x, -2.5f + 1) << "the child moves with its body";
}

// Drops twelve gems through a trigger zone onto a floor and returns the run as text: trace events,
// then final positions, then the journal. The scene has no random input, so two calls must agree
// line for line, including the order in which bodies are listed.
std::vector<std::string> PlayPile() {
  PhysicsWorld t;
  GameObject* floor = t.Object("Floor", {0, 0, 0});
  t.Box(floor, {20, 1, 20});
  GameObject* zone = t.Object("Zone", {0, 1.5f, 0});
  t.Box(zone, {3, 1, 3}, true);
  for (int i = 0; i < 12; ++i) {
    // Four columns by three rows, each gem 0.6 higher than the one before so that none touch at
    // the start. For i = 5 this gives x = -0.3, y = 6, z = 0.
    GameObject* o = t.Object("Gem" + std::to_string(i), {(i % 4) * 0.7f - 1, 3.0f + i * 0.6f, (i / 4) * 0.7f - 0.7f});
    if (i % 2) t.Sphere(o, 0.3f);
    else t.Box(o, {0.5f, 0.5f, 0.5f});
    // Each gem gets a different spin, from none for the first to 1.1 for the last, so the pile
    // does not settle in a regular pattern.
    t.Body(o, false, true)->angularVelocity = {0, 0.1f * i, 0};
    t.Listen(o);
  }
  t.Steps(150);
  std::vector<std::string> out;
  for (auto& e : t.world.trace().events()) out.push_back(FormatText(e));
  for (auto* g : t.world.FindObjectsOfType<Rigidbody>()) {
    Vec3 p = g->transform().position();
    // std::to_string writes six decimals, so positions are compared to that precision.
    out.push_back(g->gameObject().name + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                  std::to_string(p.z));
  }
  out.insert(out.end(), t.journal.begin(), t.journal.end());
  return out;
}

// A collider that has stood still for many steps is moved by writing its pose
// fields (or its parent's, or its own size) with no call to tell the physics:
// the next step finds it where it now is, and where it stood it meets nothing.
TEST(StandingColliders, AMoveByAnyFieldIsSeenAtTheNextStep) {
  using Move = std::function<void(GameObject & gate, BoxCollider & box, bool reach)>;
  // Each row stands the gate's box around x = 5, clear of the ball at the origin, and changes one
  // field to bring it over and back. Moving by position, parent or centre puts the box at 0.8,
  // where its near face at 0.3 lies inside the ball's radius of 0.5. Scale and size widen it to
  // 10, so it reaches from 5 back to 0.
  struct Case {
    const char* what;
    Vec3 gateAt, centre;  // where the gate stands, far from the ball
    bool underAParent;
    Move move;            // takes the gate over the ball (reach) or back
  } cases[] = {
      {"local position", {5, 0, 0}, {0, 0, 0}, false,
       [](GameObject& g, BoxCollider&, bool reach) { g.transform().localPosition = {reach ? 0.8f : 5, 0, 0}; }},
      {"parent's position", {5, 0, 0}, {0, 0, 0}, true,
       [](GameObject& g, BoxCollider&, bool reach) { g.transform().parent()->localPosition = {reach ? -4.2f : 0, 0, 0}; }},
      {"scale", {5, 0, 0}, {0, 0, 0}, false,
       [](GameObject& g, BoxCollider&, bool reach) { g.transform().localScale = {reach ? 10.0f : 1, 1, 1}; }},
      {"centre", {5, 0, 0}, {0, 0, 0}, false,
       [](GameObject&, BoxCollider& b, bool reach) { b.center = {reach ? -4.2f : 0, 0, 0}; }},
      {"size", {5, 0, 0}, {0, 0, 0}, false,
       [](GameObject&, BoxCollider& b, bool reach) { b.size = {reach ? 10.0f : 1, 1, 1}; }},
      {"rotation", {2.5f, 0, 0}, {2.5f, 0, 0}, false,
       [](GameObject& g, BoxCollider&, bool reach) {
         // The gate stands at 2.5 with its box 2.5 further out, at 5. Half a turn about y swings
         // the box to the other side of the gate, onto the ball at 0.
         g.transform().localRotation = math::Euler({0, reach ? 180.0f : 0, 0});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PhysicsWorld t;
    GameObject* ball = t.Object("Ball", {0, 0, 0});
    t.Sphere(ball, 0.5f);
    // The gate has no body, so the ball needs one for the pair to be reported; being kinematic, it
    // also stays put.
    t.Body(ball, true);
    // The frame sits at the origin, so the gate stands in the same place with or without it.
    GameObject* gate = t.Object("Gate", c.gateAt, c.underAParent ? t.Object("Frame", {0, 0, 0}) : nullptr);
    BoxCollider* box = t.Box(gate, {1, 1, 1}, true);
    box->center = c.centre;
    t.Listen(gate);
    // The quiet steps come first so that the gate counts as standing still. An entry here would
    // mean that the row's starting place already touches the ball.
    t.Steps(5);
    ASSERT_TRUE(t.journal.empty()) << ::testing::PrintToString(t.journal);
    c.move(*gate, *box, true);
    t.Steps(3);
    // Only the gate listens, so each step adds one line: an enter and two stays.
    EXPECT_EQ((std::vector<std::string>{"Gate.TriggerEnter(Ball)", "Gate.TriggerStay(Ball)", "Gate.TriggerStay(Ball)"}),
              t.journal);
    t.journal.clear();
    c.move(*gate, *box, false);
    // The exit must come in the first step after the move back, and the second must add nothing.
    t.Steps(2);
    EXPECT_EQ((std::vector<std::string>{"Gate.TriggerExit(Ball)"}), t.journal);
  }
}

TEST(Determinism, TheSameSceneGivesTheSameTrace) {
  auto first = PlayPile();
  auto second = PlayPile();
  // Guards the comparison below: two runs in which nothing touched would also be equal.
  EXPECT_GT(std::count_if(first.begin(), first.end(), [](auto& s) { return s.find(" contact ") != std::string::npos; }),
            10);
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace gemar::testing

namespace gemar::testing {
namespace {

// Types that handle some contact notifications, one by inheritance, one none.
class EntersOnly : public Behaviour {
 public:
  // Counts calls, so a test can tell a single enter from one repeated at each touching step.
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
  static void Bind(TypeBuilder<EntersOnly>& t) { t.Base<Behaviour>(); }
};
class StaysOnly : public Behaviour {
 public:
  // Counts solid stays only. Trigger stays go to a different handler, which this class leaves
  // alone.
  int stays = 0;
  void OnCollisionStay(const Collision&) override { ++stays; }
  static void Bind(TypeBuilder<StaysOnly>& t) { t.Base<Behaviour>(); }
};
class Heir : public Listener {
 public:
  // Adds no handler of its own, so whatever it hears comes from the overrides in Listener.
  static void Bind(TypeBuilder<Heir>& t) { t.Base<Listener>(); }
};
class Deaf : public Behaviour {
 public:
  static void Bind(TypeBuilder<Deaf>& t) { t.Base<Behaviour>(); }
};

// These are checked while compiling, so a wrong mask stops the build before any test runs. A
// type's mask has a bit for each handler overridden by the type or by one of its bases, which is
// why Deaf gives 0.
static_assert(ContactHandlersOf<Deaf>() == 0);
static_assert(ContactHandlersOf<EntersOnly>() == kOnTriggerEnter);
static_assert(ContactHandlersOf<StaysOnly>() == kOnCollisionStay);
static_assert(ContactHandlersOf<Heir>() == 0x3f, "overrides reach the types derived from their class");

// Built on the first call and then shared. The registry is never deleted, so the returned
// reference stays valid until the process ends.
const TypeRegistry& HandlerRegistry() {
  static const TypeRegistry* registry = [] {
    auto* r = new TypeRegistry();
    RegisterAll(*r);
    r->Add<Listener>("Listener");
    r->Add<EntersOnly>("EntersOnly");
    r->Add<StaysOnly>("StaysOnly");
    r->Add<Heir>("Heir");
    r->Add<Deaf>("Deaf");
    return r;
  }();
  return *registry;
}

// Handlers are called only on the types that override them, and on every one of those.
TEST(ContactHandlers, ReachEveryTypeThatOverridesThem) {
  // Uses TestWorld directly in order to pass a registry that knows the types defined above.
  TestWorld t(HandlerRegistry());
  // Makes the fixed step as long as the frames run below, so 70 frames give 70 steps and the ball
  // covers 0.1 in each.
  t.world.time().fixedDeltaTime = PhysicsWorld::kStep;
  std::vector<std::string> journal;
  GameObject* ball = t.Make("Ball");
  ball->transform().SetPosition({-3, 0, 0});
  t.Add<SphereCollider>(ball)->radius = 0.25f;
  auto* body = t.Add<Rigidbody>(ball);
  // Keeps the ball's path level, so that it passes straight through the gate.
  body->useGravity = false;
  body->velocity = {5, 0, 0};
  auto* enters = t.Add<EntersOnly>(ball);
  // Sits between two types that do listen, to show that a component without handlers does not cut
  // off those after it.
  t.Add<Deaf>(ball);
  t.Add<Heir>(ball)->journal = &journal;
  GameObject* gate = t.Make("Gate");
  auto* box = t.Add<BoxCollider>(gate);
  box->isTrigger = true;
  // Meets the ball only as a trigger, so its counter has to stay at zero although the contact
  // lasts many steps.
  auto* gateStays = t.Add<StaysOnly>(gate);
  // A block resting on a floor: solid stays, every step.
  GameObject* floor = t.Make("Floor");
  floor->transform().SetPosition({0, -10, 0});
  t.Add<BoxCollider>(floor)->size = {10, 1, 10};
  auto* floorStays = t.Add<StaysOnly>(floor);
  GameObject* block = t.Make("Block");
  // The floor's top is at -10 + 0.5 = -9.5, which is also the block's underside, so they touch
  // from the start and nearly all of the 70 steps can count as stays.
  block->transform().SetPosition({0, -9, 0});
  t.Add<BoxCollider>(block);
  t.Add<Rigidbody>(block);
  t.Step(70, PhysicsWorld::kStep);

  // One enter for a contact of about 15 steps.
  EXPECT_EQ(1, enters->enters);
  ASSERT_GE(journal.size(), 3u);
  EXPECT_EQ("Ball.TriggerEnter(Gate)", journal.front());
  EXPECT_EQ("Ball.TriggerExit(Gate)", journal.back());
  EXPECT_EQ(0, gateStays->stays) << "a trigger's stays are trigger stays";
  EXPECT_GT(floorStays->stays, 50);
}

// A collider's body is looked up once and again after a change: a collider put
// under a body is carried by it from the next step.
TEST(ContactHandlers, AColliderPutUnderABodyIsCarriedByIt) {
  PhysicsWorld t;
  GameObject* gate = t.Object("Gate", {0, 0, 0});
  t.Box(gate, {1, 1, 1}, true);
  t.Listen(gate);
  GameObject* post = t.Object("Post", {0, 0, 0});
  t.Box(post);
  // Gate and post overlap from the start, but neither has a body, so the pair is not reported.
  t.Steps(3);
  EXPECT_TRUE(t.journal.empty()) << "two static colliders never meet";
  GameObject* cart = t.Object("Cart", {0, 0, 0});
  // The cart has a body but no collider, so it meets nothing itself and adds no line to the
  // journal.
  t.Body(cart, true);
  // Lets the cart's body take part in a step before the post joins it, so the change of parent
  // alone has to renew the post's link to a body.
  t.Steps(1);
  // The cart is at the origin like the post, so nothing moves; only the body the post belongs to
  // changes.
  post->transform().SetParent(&cart->transform());
  t.Steps(1);
  // The post now counts as kinematic, and a solid kinematic collider does meet a static trigger.
  // Only the gate listens, hence the single line.
  EXPECT_EQ((std::vector<std::string>{"Gate.TriggerEnter(Post)"}), t.journal);
}

}  // namespace
}  // namespace gemar::testing
