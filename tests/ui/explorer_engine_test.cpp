// Engine pieces the solar explorer leans on: moving toward a point, the
// normalised quaternion blend, turning about a point, layer names, tags in
// scene order, scene singletons, named input axes, scroll windows and text
// resources.
#include <unistd.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/device/device.h"
#include "platform/physics/physics.h"
#include "platform/scene/singleton.h"
#include "platform/ui/event_system.h"
#include "platform/ui/scroll_rect.h"
#include "solar/config_manager.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// The second case has length 5, from 4 and 3, and a step of 5, so it sits exactly on the boundary
// between stepping and landing.
TEST(MoveTowards, StepsAtMostTheDistanceAndLandsExactlyOnTheTarget) {
  struct Case {
    Vec3 from, to;
    float step;
    Vec3 expected;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
      {{0, 0, 0}, {0, 4, 3}, 5, {0, 4, 3}},         // exactly the distance
      {{1, 1, 1}, {1.1f, 1, 1}, 7, {1.1f, 1, 1}},   // within a step: on it, not past it
      {{2, 2, 2}, {2, 2, 2}, 1, {2, 2, 2}},         // already there
  };
  for (auto& c : cases) {
    Vec3 got = math::MoveTowards(c.from, c.to, c.step);
    // Compares two yes-or-no answers: the result must equal the target exactly when the expected
    // value does. The first case, which stops at 3 of 10, must therefore not report arrival.
    EXPECT_EQ(got == c.to, c.expected == c.to) << "lands bit-exactly on the target";
    EXPECT_NEAR(glm::length(got - c.expected), 0, 1e-6f);
  }
}

TEST(QuaternionLerp, TakesTheShortWayAndStaysUnitLength) {
  Quat a = math::Euler({0, 10, 0});
  // Negating all four components leaves the rotation unchanged but turns the dot product with a
  // negative. A blend that ignored the sign would nearly cancel the two out instead of passing
  // through 30 degrees, midway between 10 and 50.
  Quat b = -math::Euler({0, 50, 0});  // the same rotation from the far side
  Quat half = math::Lerp(a, b, 0.5f);
  EXPECT_NEAR(glm::length(half), 1, 1e-6f);
  EXPECT_NEAR(math::ToEuler(half).y, 30, 1e-3f);
  // A factor of 2 must act as 1 and end at 50 degrees; carried on past the end it would reach 90.
  EXPECT_NEAR(math::ToEuler(math::Lerp(a, b, 2)).y, 50, 1e-3f) << "the factor is clamped";
}

TEST(RotateAround, MovesAlongTheCircleAndTurnsWithIt) {
  TestWorld w;
  GameObject* body = w.Make("Body");
  body->transform().SetPosition({12, 1, 2});
  // The offset from the pivot is (10, 1, 0). A quarter turn about the up axis takes it to (0, 1,
  // -10), which gives (2, 1, -8); the height along the axis is unchanged.
  body->transform().RotateAround({2, 0, 2}, math::Up(), 90);
  EXPECT_NEAR(glm::length(body->transform().position() - Vec3(2, 1, -8)), 0, 1e-4f);
  EXPECT_NEAR(body->transform().eulerAngles().y, 90, 1e-3f);
}

TEST(Layers, BuiltInNamesGiveTheirNumbers) {
  EXPECT_EQ(layers::NameToLayer("Default"), 0);
  EXPECT_EQ(layers::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(layers::NameToLayer("UI"), 5);
  // Names match by exact case, and -1 means no such layer. Zero could not serve for that, as it is
  // the number of Default.
  EXPECT_EQ(layers::NameToLayer("ui"), -1);
  EXPECT_EQ(layers::NameToLayer(""), -1);
}

TEST(Tags, ActiveObjectsWithTheTagInSceneOrder) {
  TestWorld w;
  GameObject* a = w.Make("A");
  GameObject* hidden = w.Make("Hidden");
  GameObject* b = w.Make("B", a);
  for (GameObject* o : {a, hidden, b}) o->tag = "Orbit";
  hidden->SetActive(false);
  w.Make("Other");
  // ElementsAre checks order as well as content: the parent A comes before its child B, and
  // neither the inactive object nor the untagged one may appear.
  EXPECT_THAT(w.world.FindGameObjectsWithTag("Orbit"), ::testing::ElementsAre(a, b));
}

TEST(SceneSingleton, ASecondLiveOneDestroysItsObjectAndAGoneOneIsReplaced) {
  TestWorld w;
  auto* first = w.Add<ConfigManager>(w.Make("First"));
  EXPECT_EQ(ConfigManager::instance(), first);
  // Held through a handle because the object is about to be destroyed. The handle then tests
  // false, whereas a raw pointer could not be checked.
  Handle<GameObject> second = w.Make("Second");
  w.Add<ConfigManager>(second.get());
  // Gives the duplicate a frame to notice the first one and have its object destroyed.
  w.Step();
  EXPECT_EQ(ConfigManager::instance(), first);
  EXPECT_FALSE(second) << "the duplicate's object is destroyed";
  EXPECT_THAT(w.Logs(), ::testing::Contains(::testing::HasSubstr("a second one in the scene")));
  w.world.DestroyImmediate(&first->gameObject());
  EXPECT_EQ(ConfigManager::instance(), nullptr) << "null once its object is gone";
  // Once the first is gone the place is free, so this one must be accepted and not treated as
  // another duplicate.
  auto* third = w.Add<ConfigManager>(w.Make("Third"));
  EXPECT_EQ(ConfigManager::instance(), third);
}

TEST(InputAxes, PointerMovementTimesTheScaleWheelAsTurnedUnknownReadsZero) {
  TestWorld w;
  Input& in = w.world.input();
  // The first press puts the pointer at (100, 100). Counting the jump there as movement would give
  // a large false reading on the first touch.
  in.QueuePress({100, 100});
  w.Step();
  EXPECT_EQ(in.GetAxis("Mouse X"), 0) << "a press is no movement, wherever the pointer was";
  // From (100, 100) to (140, 90) is 40 right and 10 down. Y grows upwards, so the vertical reading
  // is negative.
  in.QueueMove({140, 90});
  w.Step();
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 40 * kPointerAxisPerPixel);
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse Y"), -10 * kPointerAxisPerPixel);
  w.Step();
  EXPECT_EQ(in.GetAxis("Mouse X"), 0) << "movement since the last frame only";
  // The release is at the pointer's current place and adds nothing, so the 60 pixels read below
  // come from the move after it.
  in.QueueRelease({140, 90});
  in.QueueMove({200, 90});  // unpressed movement counts too
  in.QueueWheel(1);
  w.Step();
  EXPECT_FLOAT_EQ(in.GetAxis("Mouse X"), 60 * kPointerAxisPerPixel);
  EXPECT_EQ(in.GetAxis("Mouse ScrollWheel"), 1);
  EXPECT_EQ(in.GetAxis("Horizontal"), 0);
  // Read a second time on purpose, so that the count of log lines below can show the warning is
  // not repeated.
  EXPECT_EQ(in.GetAxis("Horizontal"), 0);
  int lines = 0;
  // The comparison is a bool, so each log line naming the axis adds one.
  for (auto& l : w.Logs()) lines += l.find("\"Horizontal\"") != std::string::npos;
  EXPECT_EQ(lines, 1) << "an unknown axis logs once";
}

class ScrollWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* canvas = w.Make("Canvas");
    w.Add<Canvas>(canvas);
    window = w.Make("Window", canvas);
    w.Add<RectTransform>(window)->rect = {100, 100, 400, 300};
    w.Add<Image>(window);
    scroll = w.Add<ScrollRect>(window);
    GameObject* text = w.Make("Content", window);
    content = w.Add<RectTransform>(text);
    // The content is 1000 high in a window 300 high, so it can scroll by at most 700.
    content->rect = {0, 0, 400, 1000};
    scroll->content = content;
    // Lets the scroll window place the content before a test reads its position.
    w.Step();
  }
  // Press, move and release each get their own frame, so the whole distance arrives as movement
  // while the pointer is held. The start must lie inside the window, which covers 100 to 500
  // across and 100 to 400 up.
  void Drag(Vec2 from, Vec2 to) {
    w.world.input().QueuePress(from);
    w.Step();
    w.world.input().QueueMove(to);
    w.Step();
    w.world.input().QueueRelease(to);
    w.Step();
  }
  TestWorld w;
  GameObject* window = nullptr;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
};

TEST_F(ScrollWindow, ContentStartsAtItsTopAndADragScrollsWithinBounds) {
  EXPECT_EQ(content->rect.y, 300 - 1000) << "top edge at the window's top";
  // Dragging up by 150 raises the content from -700 to -550, which brings lower parts of it into
  // view.
  Drag({300, 200}, {300, 350});  // 150 pixels up (screen = canvas units here)
  EXPECT_NEAR(scroll->scroll, 150, 1e-3f);
  EXPECT_NEAR(content->rect.y, -550, 1e-3f);
  // Up by 1750 on top of the 150 already scrolled, far more than the 700 available, so the value
  // must stop at the limit.
  Drag({300, 150}, {300, 1900});
  EXPECT_NEAR(scroll->scroll, 700, 1e-3f) << "never past the content's bottom";
  Drag({300, 390}, {300, -1000});
  EXPECT_NEAR(scroll->scroll, 0, 1e-3f) << "never past its top";
}

// In these rectangles w is the height and y the bottom edge. With a height of 500 the bottom must
// move to -200 for the top to stay at 300.
TEST_F(ScrollWindow, AResizedContentKeepsItsTopEdgeAndIsClippedToTheWindow) {
  content->rect.w = 500;
  w.Step();
  EXPECT_EQ(content->rect.y + content->rect.w, 300);
  // The content's bottom edge is now at canvas y 100 - 200 = -100, so a child 100 above it starts
  // at 0.
  GameObject* below = w.Make("Below", &content->gameObject());
  // Near the content's bottom: canvas y 0 … 100, below the window (100 … 400).
  w.Add<RectTransform>(below)->rect = {0, 100, 400, 100};
  w.Add<Image>(below);
  w.Step();
  EXPECT_TRUE(ClippedByScrollRect(*below, {150, 50}));
  // This point is above the child's own rectangle, but the test only asks whether the window hides
  // the point, and it does not.
  EXPECT_FALSE(ClippedByScrollRect(*below, {150, 150}));
  EXPECT_EQ(w.world.ui().RaycastTop({150, 50}), nullptr) << "not hit outside the window";
}

TEST(TextResources, LengthInUtf16UnitsAndNotUtf8IsNone) {
  EXPECT_EQ(Utf16Length("Mars"), 4u);
  // Three letters but four bytes, since the middle letter takes two in UTF-8; a byte count would
  // fail here.
  EXPECT_EQ(Utf16Length("Gäa"), 3u);
  EXPECT_EQ(Utf16Length("\xF0\x9F\x8C\x8D"), 2u) << "a letter beyond U+FFFF counts two";
  EXPECT_EQ(Utf16Length("\xC3"), std::nullopt) << "cut short";
  EXPECT_EQ(Utf16Length("\xC0\xAF"), std::nullopt) << "overlong";
  EXPECT_EQ(Utf16Length("\xED\xA0\x80"), std::nullopt) << "a surrogate";
  EXPECT_EQ(Utf16Length("ab\xFF"), std::nullopt);

  // The process id keeps test processes running at the same time out of each other's directories.
  auto dir = std::filesystem::temp_directory_path() / ("gemar_text_resources-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "resources");
  // The lone byte E9 is a letter in Latin-1 but an unfinished sequence in UTF-8, so the file must
  // load as nothing. Each temporary stream closes at the end of its statement, so the files are
  // complete before they are read.
  std::ofstream(dir / "resources" / "Latin1.txt") << "caf\xE9";
  // The three leading bytes are the UTF-8 byte order mark, which must not appear in the loaded
  // text.
  std::ofstream(dir / "resources" / "Bom.txt") << "\xEF\xBB\xBFSun";
  WorldOptions o = RepoOptions();
  o.assetsDir = dir.string();
  TestWorld w(AppRegistry(), o);
  EXPECT_EQ(w.world.device().LoadText("Latin1"), std::nullopt);
  EXPECT_EQ(w.world.device().LoadText("Bom"), "Sun");
  EXPECT_EQ(w.world.device().LoadText("../Bom"), std::nullopt);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace gemar::testing
