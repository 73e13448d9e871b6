// Showcase effects: sprite cells, switching alternatives (also overlapping),
// preview cycles called twice, state effects entered again, colour fades.
#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "sensations/showcase_effects.h"
#include "sensations/state_machine_extender.h"
#include "tests/support/expect_vec.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// Exercises showcase behaviours in a fresh TestWorld for each test, moving simulated time with
// Step and Wait and then reading back materials, active flags, children or trace events. Sprite
// cells are computed from a clock value set by hand, while the switching, preview and fade tests
// let the behaviours run between calls. SwitchRig is the shared setup of the two Switcher tests.
// The state machine extender is not part of the world, so its test calls enter, update and exit
// itself, in that order.
TEST(AnimationPlay, SpriteCells) {
  struct Case {
    float at;
    int cols, rows, row, col, cells, fps;
    int index;
    Vec2 offset, scale;
  } cases[] = {
      {0.0f, 4, 4, 0, 0, 4, 10, 0, {0, 0.75f}, {0.25f, 0.25f}},
      {0.35f, 4, 4, 0, 0, 4, 10, 3, {0.75f, 0.75f}, {0.25f, 0.25f}},
      {0.4f, 4, 4, 0, 0, 4, 10, 0, {0, 0.75f}, {0.25f, 0.25f}},
      {0.55f, 4, 4, 0, 0, 16, 10, 5, {0.25f, 0.5f}, {0.25f, 0.25f}},   // second row
      {1.55f, 4, 4, 0, 0, 16, 10, 15, {0.75f, 0}, {0.25f, 0.25f}},     // last cell of the sheet
      {0.15f, 2, 2, 1, 1, 1, 10, 0, {0.5f, 0}, {0.5f, 0.5f}},          // from cell (1, 1)
  };
  // At 0.55 s and 10 cells a second the index is 5. In a 4 by 4 sheet that is column 1 of the
  // second row. Texture offsets count from the bottom, so y is 1 - 2 * 0.25 = 0.5.
  for (auto& c : cases) {
    SCOPED_TRACE(c.at);
    TestWorld t;
    GameObject* obj = t.Make("Sheet");
    auto* r = t.Add<MeshRenderer>(obj);
    auto* a = t.Add<AnimationPlay>(obj);
    // Setting the clock directly gives the exact time of the case. It has to come before the call,
    // which picks its cell from the current time.
    t.world.time().time = c.at;
    a->SetSpriteAnimation(c.cols, c.rows, c.row, c.col, c.cells, c.fps);
    EXPECT_EQ(c.index, a->index);
    EXPECT_NEAR(c.offset.x, r->material.textureOffset.x, 1e-5f);
    EXPECT_NEAR(c.offset.y, r->material.textureOffset.y, 1e-5f);
    EXPECT_NEAR(c.scale.x, r->material.textureScale.x, 1e-5f);
    EXPECT_NEAR(c.scale.y, r->material.textureScale.y, 1e-5f);
  }
}

TEST(AnimationPlay, ASheetWithoutCellsIsSaidOnceAndLeftAlone) {
  TestWorld t;
  GameObject* obj = t.Make("Sheet");
  auto* r = t.Add<MeshRenderer>(obj);
  auto* a = t.Add<AnimationPlay>(obj);
  a->totalCells = 0;
  // Three steps give the warning a chance to repeat, and the count below allows just one.
  t.Step(3);
  EXPECT_EQ((Vec2{1, 1}), r->material.textureScale);
  int warned = 0;
  for (auto& e : t.world.trace().events()) warned += e.Get("level") == "warning";
  EXPECT_EQ(1, warned);
}

// Three alternatives with the first one on, an inactive effect object and a delay of one second.
struct SwitchRig {
  SwitchRig() {
    s = t.Add<Switcher>(t.Make("Switcher"));
    for (int i = 0; i < 3; ++i) {
      objects.push_back(t.Make("Alt" + std::to_string(i)));
      s->switchableObjects.emplace_back(objects.back());
      objects.back()->SetActive(i == 0);
    }
    effect = t.Make("Puff");
    effect->SetActive(false);
    s->effectinBetween = effect;
    s->delay = 1;
    // Lets the switcher start with its references already set, before a test calls Switch.
    t.Step();
  }
  // One digit per alternative in list order, so "010" means that just the second is active.
  std::string On() {
    std::string out;
    for (auto* o : objects) out += o->activeSelf() ? "1" : "0";
    return out;
  }
  TestWorld t;
  Switcher* s;
  std::vector<GameObject*> objects;
  GameObject* effect;
};

TEST(Switcher, CyclesThroughItsObjectsWithTheEffectBetween) {
  SwitchRig r;
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    r.s->Switch();
    EXPECT_TRUE(r.effect->activeSelf());
    EXPECT_EQ("000", r.On());
    // Slightly longer than the delay of 1, so the switch is complete despite frame rounding.
    r.t.Wait(1.05f);
    EXPECT_FALSE(r.effect->activeSelf());
    seen.push_back(r.On());
  }
  EXPECT_EQ((std::vector<std::string>{"010", "001", "100"}), seen);
}

TEST(Switcher, OverlappingSwitchesLeaveOneAlternativeOn) {
  SwitchRig r;
  r.s->Switch();
  r.t.Wait(0.5f);
  r.s->Switch();
  // The switches fall due at about 1.0 s and 1.5 s, and this wait ends at 1.7 s, after both. The
  // first must not leave the second alternative on beside the third.
  r.t.Wait(1.2f);
  EXPECT_EQ("001", r.On());
  EXPECT_EQ(2, r.s->id);
}

TEST(PreviewCycle, TwoCallsWithinTwoSecondsStayInTheList) {
  TestWorld t;
  GameObject* templates = t.Make("Templates");
  // The inactive parent keeps the templates themselves hidden; what gets shown is copies placed
  // under Preview.
  templates->SetActive(false);
  auto* p = t.Add<PreviewCycle>(t.Make("Preview"));
  for (const char* n : {"A", "B"}) p->previewTemplates.emplace_back(t.Make(n, templates));
  t.Step();
  // Starts at the last of two templates, so the second call has to wrap round to A.
  p->current = 1;
  p->ShowNext();
  t.Wait(1);
  p->ShowNext();  // moves current past the end while the first still waits
  t.Wait(3);
  GameObject* preview = t.world.Find("Preview");
  std::vector<std::string> shown;
  for (Transform* c : preview->transform().children()) shown.push_back(c->gameObject().name);
  EXPECT_EQ((std::vector<std::string>{"B(Clone)", "A(Clone)"}), shown);
  // Long enough for the copies to time out, which shows that they are not left behind as children.
  t.Wait(12);
  EXPECT_TRUE(preview->transform().children().empty()) << "every copy and effect goes";
}

TEST(StateMachineExtender, EnteredAgainBeforeLeavingKeepsOneCopyAndFadesPartWay) {
  TestWorld t;
  GameObject* model = t.Make("Dragon");
  auto* animator = t.Add<Animator>(model);
  GameObject* glow = t.Make("Glow", model);
  glow->SetActive(false);
  StateMachineExtender e;
  e.objectToEnable = "Glow";
  e.material = std::make_shared<Material>();
  e.material->color = {0, 0, 0, 1};
  e.newColor = {1, 1, 1, 1};
  e.OnStateEnter(*animator, 0);
  EXPECT_TRUE(glow->activeSelf());
  // Thirty steps are about half a second and bring the fade about halfway, so red ends near 0.5.
  // The world steps first so that the update sees the new frame's time.
  for (int i = 0; i < 30; ++i) {
    t.Step();
    e.OnStateUpdate(*animator, 0);
  }
  e.OnStateExit(*animator, 0);
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_NEAR(0.5f, e.material->color.r, 0.02f) << "left part-way";
}

TEST(MaterialColorChange, FadesOnceOverItsCycleTime) {
  TestWorld t;
  GameObject* obj = t.Make("Frog");
  auto* r = t.Add<MeshRenderer>(obj);
  auto* m = t.Add<MaterialColorChange>(obj);
  m->startColor = {1, 0, 0, 1};
  m->endColor = {0, 0, 1, 1};
  m->cycleTime = 2;
  t.Wait(1);
  EXPECT_NEAR(0.5f, r->material.color.b, 0.03f);
  t.Wait(2);
  EXPECT_NEAR(1.0f, r->material.color.b, 1e-4f);
  // A colour the fade could not produce; if the fade ran again or kept writing its end colour,
  // green would be lost.
  r->material.color = {0, 1, 0, 1};
  t.Wait(1);
  EXPECT_EQ((Color{0, 1, 0, 1}), r->material.color) << "it runs once";
}

TEST(ScrollTextAndTimedDestroy, Basics) {
  TestWorld t;
  GameObject* run = t.Make("Run");
  auto* r = t.Add<MeshRenderer>(run);
  t.Add<ScrollText>(run);
  GameObject* gone = t.Make("Gone");
  t.Add<TimedDestroy>(gone);
  t.Wait(1.9f);
  EXPECT_NE(nullptr, t.world.Find("Gone"));
  // The two waits bracket the removal between 1.9 s and 2.1 s. The offset of 0.105 at 2.1 s is a
  // scroll of 0.05 a second.
  t.Wait(0.2f);
  EXPECT_EQ(nullptr, t.world.Find("Gone"));
  EXPECT_NEAR(0.105f, r->material.textureOffset.x, 0.002f);
}

}  // namespace
}  // namespace gemar::testing
