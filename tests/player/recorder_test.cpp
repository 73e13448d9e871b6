// The recorder fed frames as the player hears them: idle frames counted, a
// press and release on one control a click, in place a tap, the rest pointer
// steps; keys, the wheel and the gem's reports with their exact values; and the
// written scenario reads back as a scenario of as many frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/lib/scenario.h"
#include "app/player/recorder.h"

namespace gemar::testing {
namespace {

using In = RecordedInput;

In Pointer(In::Kind kind, Vec2 at, std::string control = "", int pointer = 0) {
  return In{.kind = kind, .at = at, .pointer = pointer, .control = std::move(control)};
}

TEST(Recorder, FramesBecomeTheStepsThatReplayThem) {
  Recorder r({.scene = "Scenes/GlobalHome/00 - Home 1", .seed = 7, .permission = "ask"});
  std::vector<std::optional<In>> frames = {
      std::nullopt,
      std::nullopt,
      Pointer(In::Press, {540, 700}, "Canvas/Games"),
      Pointer(In::Release, {541, 702}, "Canvas/Games"),  // same control, a little off: a click
      Pointer(In::Press, {10, 20}),
      Pointer(In::Release, {10, 20}),  // nothing there: a tap
      Pointer(In::Press, {100, 900}, "", 1),
      Pointer(In::Move, {200.5f, 900}, "", 1),
      Pointer(In::Release, {300, 900}, "", 1),
      In{.kind = In::Key, .key = KeyCode::Escape, .down = true},
      In{.kind = In::Key, .key = KeyCode::Escape, .down = false},
      In{.kind = In::Key, .key = KeyCode::F1, .down = true},
      std::nullopt,
      In{.kind = In::Wheel, .wheel = -1.5f},
      In{.kind = In::Marker,
         .marker = {"ImageTarget", TrackingStatus::Tracked, true, {0.1f, 0, 0.2835f}, {300, 12.25f, 0}}},
      In{.kind = In::Marker, .marker = {"", TrackingStatus::NoPose}},
      std::nullopt,
  };
  for (auto& f : frames) r.Frame(f);
  EXPECT_EQ(R"(# Recorded by gemar play --record; replay it with gemar run.
start: "Scenes/GlobalHome/00 - Home 1"
seed: 7
fps: 60
screen: [1080, 1920]
permission: ask
steps:
  - frames: 2
  - click: "Canvas/Games"
  - tap: [10, 20]
  - press: {at: [100, 900], pointer: 1}
  - move: {at: [200.5, 900], pointer: 1}
  - release: {at: [300, 900], pointer: 1}
  - key: Escape
  - key: {name: F1, down: true}
  - frames: 1
  - wheel: -1.5
  - marker: {target: "ImageTarget", status: tracked, position: [0.1, 0, 0.2835], rotation: [300, 12.25, 0]}
  - marker: {status: no_pose}
  - frames: 1
)",
            r.Text());

  // It reads back, and takes as many frames as were recorded.
  std::string file = std::filesystem::temp_directory_path() / ("gemar-recorded-" + std::to_string(getpid()) + ".yaml");
  std::ofstream(file) << r.Text();
  std::vector<std::string> errors;
  auto scenario = ParseScenario(file, errors);
  std::filesystem::remove(file);
  ASSERT_TRUE(scenario) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(Permission::Ask, scenario->header.permission);
  ASSERT_EQ(13u, scenario->steps.size());
  const auto& marker = std::get<MarkerStep>(scenario->steps[10].action).report;
  EXPECT_EQ(0.2835f, marker.position.z);  // the very value the tracker heard
  EXPECT_EQ(12.25f, marker.rotation.y);
  const auto& move = std::get<PointerStep>(scenario->steps[4].action);
  EXPECT_EQ(PointerStep::Move, move.action);
  EXPECT_EQ(1, move.pointer);
}

TEST(Recorder, APressThatIsNotReleasedNextFrameStaysAPress) {
  Recorder r({.scene = "3"});
  r.Frame(Pointer(In::Press, {5, 5}, "Canvas/Ok"));
  r.Frame(std::nullopt);
  r.Frame(Pointer(In::Release, {5, 5}, "Canvas/Ok"));
  std::string text = r.Text();
  EXPECT_NE(std::string::npos, text.find("start: 3\n"));
  EXPECT_NE(std::string::npos, text.find("  - press: [5, 5]\n  - frames: 1\n  - release: [5, 5]\n")) << text;
}

}  // namespace
}  // namespace gemar::testing
