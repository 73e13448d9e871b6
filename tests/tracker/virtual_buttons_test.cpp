// Virtual buttons seen through the camera: a finger over each printed button
// presses it and lifting it releases it, exactly once each; a disabled button
// reports nothing; the two thresholds keep a half-covered button steady.
#include <gtest/gtest.h>

#include "tests/tracker/tracker_support.h"

namespace gemar::testing {
namespace {

std::vector<std::string> Changes(const std::vector<Played>& frames) {
  std::vector<std::string> out;
  for (size_t i = 0; i < frames.size(); ++i)
    for (auto& c : frames[i].result.buttonChanges) out.push_back(c.name + (c.pressed ? " pressed" : " released"));
  return out;
}

TEST(VirtualButtonsSeen, AFingerOnEachButtonPressesAndReleasesIt) {
  auto f = Play(MakeSequence("buttons", 42));
  EXPECT_EQ((std::vector<std::string>{"Left pressed", "Left released", "Middle pressed", "Middle released",
                                      "Right pressed", "Right released"}),
            Changes(f));
  // Each press comes within two frames of the finger arriving, each release within two of it leaving.
  for (size_t i = 0; i < f.size(); ++i)
    for (auto& c : f[i].result.buttonChanges) {
      bool fingerThere = f[i].plan.finger == c.name;
      EXPECT_EQ(c.pressed, fingerThere) << c.name << " frame " << i;
      bool changedLately = i < 2 || f[i - 2].plan.finger != f[i].plan.finger || f[i - 1].plan.finger != f[i].plan.finger;
      EXPECT_TRUE(changedLately) << c.name << " frame " << i;
    }
}

TEST(VirtualButtonsSeen, ADisabledButtonReportsNothing) {
  Rendered video = Render(MakeSequence("buttons", 35));
  CameraTracker tracker(TestMarker());
  tracker.buttons().SetEnabled("Middle", false);
  std::vector<std::string> changes;
  for (size_t i = 0; i < video.frames.size(); ++i)
    for (auto& c : tracker.Process(video.frames[i], i / 30.0).buttonChanges)
      changes.push_back(c.name + (c.pressed ? "+" : "-"));
  EXPECT_EQ((std::vector<std::string>{"Left+", "Left-", "Right+", "Right-"}), changes);
}

TEST(VirtualButtonsSeen, HysteresisBetweenTheTwoThresholds) {
  // One button, its coverage set by a finger that covers it partly: pressing
  // needs most of it, and it stays pressed until most of it shows again.
  TrackerSettings s;
  ButtonWatcher w(TestMarker(), s);
  SyntheticVideo video(TestMarker());
  MarkerPose pose = FacingPose(0, 0, 0.3, 10, 0, 0);
  cv::Matx33d h = HomographyOfPose(pose, TestMarker(), video.camera());
  Sequence free = MakeSequence("rest", 1), pressed = MakeSequence("rest", 1);
  free.frames[0].pose = pressed.frames[0].pose = pose;
  pressed.frames[0].finger = "Left";
  EXPECT_TRUE(w.Watch(video.Render(free, 0), h).empty());
  auto on = w.Watch(video.Render(pressed, 0), h);
  ASSERT_EQ(1u, on.size());
  EXPECT_EQ("Left", on[0].name);
  EXPECT_TRUE(on[0].pressed);
  EXPECT_TRUE(w.Watch(video.Render(pressed, 0), h).empty()) << "no second press";
  auto off = w.Watch(video.Render(free, 0), h);
  ASSERT_EQ(1u, off.size());
  EXPECT_FALSE(off[0].pressed);
  // Lost marker: a pressed button is released.
  w.Watch(video.Render(pressed, 0), h);
  auto gone = w.ReleaseAll();
  ASSERT_EQ(1u, gone.size());
  EXPECT_FALSE(gone[0].pressed);
  EXPECT_TRUE(w.ReleaseAll().empty());
}

}  // namespace
}  // namespace gemar::testing
