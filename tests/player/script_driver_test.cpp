// Scripted input for the player: each step becomes the input of the frames it
// takes (a click on the button's centre, a tap, a drag, typed keys, a wheel
// turn, a marker report, a pause), waits follow game time, and steps a window
// cannot play are refused with their line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/player/script_driver.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

namespace fs = std::filesystem;

// Each call makes a new file, since the process id and the serial number keep the names apart. A
// test can therefore hold the paths of several scripts and look for them in the messages.
std::string WriteScript(const std::string& text) {
  static int serial = 0;
  fs::path file = fs::temp_directory_path() / ("gemar-play-script-" + std::to_string(getpid()) + "-" +
                                               std::to_string(++serial) + ".yaml");
  std::ofstream(file) << text;
  return file.string();
}

// Writes what each frame sent, one text per frame.
class Recorder : public ScriptSink {
 public:
  // One entry for each tick that the driver took as a frame; an empty text is a frame that passed
  // without input.
  std::vector<std::string> frames;
  void Pointer(PointerPhase phase, Vec2 at, int pointer) override {
    // Indexed by the phase's number, so the names must keep the order of PointerPhase.
    const char* names[] = {"down", "move", "up"};
    Note(fmt::format("{}{} {},{}", names[phase], pointer, at.x, at.y));
  }
  void Wheel(float delta) override { Note(fmt::format("wheel {}", delta)); }
  void Key(KeyCode key, bool down) override { Note(fmt::format("{} {}", KeyCodeName(key), down ? "down" : "up")); }
  // The status is written as its enum number, which is why a tracked marker shows as 3 in the
  // expected text.
  void Marker(const MarkerReport& r) override { Note(fmt::format("marker {} {}", r.target, static_cast<int>(r.status))); }
  void Pause(bool paused) override { Note(paused ? "pause" : "resume"); }

  // Runs the script to its end, one frame per tick.
  void Play(ScriptDriver& d, TestWorld& t) {
    // The limit turns a script that never finishes into a test failure instead of a hang.
    for (int guard = 0; guard < 10000; ++guard) {
      current_.clear();
      // A false Tick means the script was already over, so that call adds no frame.
      if (!d.Tick(t.world, *this)) return;
      frames.push_back(current_);
      // The world steps after the input is noted. This also moves game time on, without which a
      // wait would never end.
      t.Step();
    }
    FAIL() << "the script did not end";
  }

 private:
  // Joins the inputs of one frame with a semicolon, as when the two fingers of a pinch move
  // together.
  void Note(const std::string& s) { current_ += (current_.empty() ? "" : "; ") + s; }
  std::string current_;
};

ScriptDriver Load(const std::string& text) {
  std::vector<std::string> errors;
  auto s = LoadPlayerScript(WriteScript(text), errors);
  // An ASSERT cannot be used in a function that returns a value, so a script that fails to load is
  // reported here and the test goes on with an empty scenario.
  EXPECT_TRUE(s) << (errors.empty() ? "" : errors[0]);
  return ScriptDriver(s ? *s : Scenario{});
}

TEST(PlayerScript, StepsBecomeTheInputOfTheirFrames) {
  TestWorld t;
  ScriptDriver d = Load(R"(steps:
  - tap: [10, 20]
  - frames: 2
  - drag: {from: [0, 0], to: [100, 0], frames: 2}
  - key: G
  - key: {name: Escape, down: true}
  - wheel: 3
  - pinch: {center: [500, 500], from: 100, to: 300, frames: 1}
  - marker: {target: "ImageTarget", status: tracked}
  - pause: true
)");
  Recorder rec;
  rec.Play(d, t);
  // A tap takes two frames, down and up. The drag over 2 frames takes four: down at 0, moves to 50
  // and 100, then up. A key takes two frames, or one when only its down is asked for. The pinch
  // puts its fingers half the distance either side of x = 500, so 100 gives 450 and 550, and 300
  // gives 350 and 650.
  const std::vector<std::string> expected = {
      "down0 10,20", "up0 10,20", "", "",
      "down0 0,0", "move0 50,0", "move0 100,0", "up0 100,0",
      "G down", "G up", "Escape down", "wheel 3",
      "down0 450,500; down1 550,500", "move0 350,500; move1 650,500", "up0 350,500; up1 650,500",
      "marker ImageTarget 3", "pause"};
  EXPECT_EQ(expected, rec.frames);
  EXPECT_TRUE(d.problems().empty());
}

TEST(PlayerScript, AClickPressesTheButtonsCentreAndAnUnreachableOneIsReported) {
  TestWorld t;
  ASSERT_TRUE(t.Load("00 - Home 1"));
  t.Step();
  GameObject* games = t.world.Find("Canvas/Games");
  ASSERT_TRUE(games);
  Vec2 c = *t.world.ui().ScreenCenterOf(*games);
  ScriptDriver d = Load("steps:\n  - click: \"Canvas/Games\"\n  - click: \"Canvas/NoSuchButton\"\n");
  Recorder rec;
  rec.Play(d, t);
  std::string at = fmt::format("{},{}", c.x, c.y);
  // The click that finds no button still takes one empty frame, and the script is not stopped by
  // it.
  EXPECT_EQ((std::vector<std::string>{"down0 " + at, "up0 " + at, ""}), rec.frames);
  ASSERT_EQ(1u, d.problems().size());
  EXPECT_NE(std::string::npos, d.problems()[0].find(":3: click: \"Canvas/NoSuchButton\" is not reachable"))
      << d.problems()[0];
}

TEST(PlayerScript, AClickReachesSwitchesSlidersAndDropDownsButNotPastAnOpenList) {
  TestWorld t{AppRegistry(), RepoOptions("tests/fixtures/ui")};
  ASSERT_TRUE(t.Load("Scenes/Widgets"));
  t.Step();
  // Writes a centre just as Recorder writes a pointer position, so the texts can be compared
  // directly.
  auto centre = [&](const char* path) {
    Vec2 c = *t.world.ui().ScreenCenterOf(*t.world.Find(path));
    return fmt::format("{},{}", c.x, c.y);
  };
  // Mirror and Echo are not interactable; the Moons list, once open, takes the press meant for Switch.
  ScriptDriver d = Load(
      "steps:\n  - click: \"Canvas/Switch\"\n  - click: \"Canvas/Hue\"\n  - click: \"Canvas/Mirror\"\n"
      "  - click: \"Canvas/Echo\"\n");
  Recorder rec;
  rec.Play(d, t);
  std::string sw = centre("Canvas/Switch"), hue = centre("Canvas/Hue");
  // The last two empty frames belong to Mirror and Echo, whose clicks send no press at all.
  EXPECT_EQ((std::vector<std::string>{"down0 " + sw, "up0 " + sw, "down0 " + hue, "up0 " + hue, "", ""}), rec.frames);
  ASSERT_EQ(2u, d.problems().size());
  EXPECT_NE(std::string::npos, d.problems()[0].find(":4: click: \"Canvas/Mirror\" is not reachable")) << d.problems()[0];

  // The list is opened directly on the component, so the script below meets it already open.
  t.world.Find("Canvas/Moons")->GetComponent<Dropdown>()->Click();  // the list opens
  t.Step();
  ScriptDriver blocked = Load("steps:\n  - click: \"Canvas/Switch\"\n  - click: \"Canvas/Moons\"\n");
  Recorder rec2;
  rec2.Play(blocked, t);
  std::string moons = centre("Canvas/Moons");
  // The open list blocks Switch but not its own drop-down, so the second click still goes through.
  EXPECT_EQ((std::vector<std::string>{"", "down0 " + moons, "up0 " + moons}), rec2.frames);
  ASSERT_EQ(1u, blocked.problems().size());
  EXPECT_NE(std::string::npos, blocked.problems()[0].find(":2: click: \"Canvas/Switch\" is not reachable"));
}

TEST(PlayerScript, AWaitRunsOnGameTime) {
  TestWorld t;
  t.world.time().timeScale = 0.5f;  // half speed: 0.5 s of game time take 60 frames at 60 fps
  ScriptDriver d = Load("steps:\n  - wait: 0.5\n");
  Recorder rec;
  rec.Play(d, t);
  // Each frame adds 1/120 s of game time, and 60 of them make 0.5 s. The tolerance of one frame
  // allows for rounding in that sum.
  EXPECT_NEAR(60, static_cast<double>(rec.frames.size()), 1);
}

TEST(PlayerScript, StepsAWindowCannotPlayAreRefusedWithTheirLines) {
  std::vector<std::string> errors;
  std::string file = WriteScript(R"(steps:
  - tap: [1, 1]
  - expect: {scene: "00 - Home 1"}
  - dump: "Canvas"
  - call: {type: HomeMasterScript, op: PongHome}
)");
  EXPECT_FALSE(LoadPlayerScript(file, errors));
  // Loading does not stop at the first refused step: expect, dump and call each give an error, in
  // file order, while the tap gives none.
  ASSERT_EQ(3u, errors.size());
  EXPECT_EQ(file + ":3: expect: the player plays input steps only (use gemar run for expect)", errors[0]);
  EXPECT_NE(std::string::npos, errors[1].find(":4: dump:"));
  EXPECT_NE(std::string::npos, errors[2].find(":5: call:"));
  // Cleared so that errors[0] below belongs to the second script.
  errors.clear();
  // An input step the player does know is refused as well when its value is malformed, again with
  // its line.
  EXPECT_FALSE(LoadPlayerScript(WriteScript("steps:\n  - tap: nowhere\n"), errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(std::string::npos, errors[0].find(":2:")) << errors[0];
}

}  // namespace
}  // namespace gemar::testing
