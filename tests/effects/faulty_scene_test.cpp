// The faults of overlays, sounds and effects: `gemar check` names the object
// and the field; at run time each is one log line and that step is skipped.
#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/checker.h"
#include "tests/app/scenario_files.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

TEST(FaultyEffects, CheckNamesObjectAndField) {
  std::ostringstream out;
  // The whole report goes into one stream and each expected line is looked up in it, so the order
  // of findings is free and further findings do not fail the test.
  EXPECT_EQ(1, CheckScenes(Fixture("effects"), std::string(GEMAR_SOURCE_DIR) + "/assets", out));
  // The file's path is part of each searched text, so a finding reported under another file does
  // not count.
  const std::string file = Fixture("effects") + "/Faulty.yaml: ";
  for (const char* line : {
           "object \"Marker\": ToggleActivationInstructionsSensation.instuctions: required field is not set",
           "object \"Marker\": ToggleActivationInstructionsSensation.changeBtn: required field is not set",
           "object \"Plain\": ToggleActivationInstructions.instuctions: required field is not set",
           "object \"Plain\": ToggleActivationInstructions.changeBtn: required field is not set",
           "object \"Sounds\": AudioManager: sounds[0] \"Silent\" has no clip",
           "object \"Sounds\": AudioManager: sounds[1] \"Late\": jumpTo 5",
           "object \"Sheet\": AnimationPlay: colCount, rowCount and totalCells must be above 0",
           "object \"Switch\": Switcher: switchableObjects is empty",
           "object \"Preview\": PreviewCycle: previewTemplates is empty",
           "object \"Random\": PlayRandomAudioClip: audioClips is empty",
           "object \"Pitch\": PitchBySpeed.targetSound: required field is not set",
           "object \"Pitch\": PitchBySpeed: no Rigidbody on this object",
           "object \"Follow\": TargetFollow.targetObject: required field is not set",
           "object \"Follow\": TargetFollow: no Rigidbody on this object",
           "object \"Spot\": ProjectorMaterialChanger: no Projector on this object",
       })
    EXPECT_NE(std::string::npos, out.str().find(file + line)) << line << "\n" << out.str();
}

TEST(FaultyEffects, RunTimeSaysEachOnceAndGoesOn) {
  TestWorld t{AppRegistry(), RepoOptions("tests/fixtures/effects")};
  ASSERT_TRUE(t.Load("Faulty"));
  t.Step(3);
  // These faults show only when something happens: the marker is found and lost, and Switch and
  // ShowNext are sent by name. The frames stepped before let the other components start first.
  t.Marker(TrackingStatus::Tracked, "Marker");
  t.Marker(TrackingStatus::NoPose, "Marker");
  t.world.Find("Switch")->SendMessage("Switch");
  t.world.Find("Preview")->SendMessage("ShowNext");
  // A warning repeated every frame would now be counted dozens of times instead of once.
  t.Step(60);
  // Looking up an object that never warned yields 0, so a missing warning fails its check below
  // like a surplus one.
  std::map<std::string, int> warnings;  // by object
  for (auto& e : t.world.trace().events())
    if (e.Get("level") == "warning") ++warnings[e.Get("object")];
  EXPECT_EQ(1, warnings["Sheet"]) << "said once, not every frame";
  EXPECT_EQ(1, warnings["Pitch"]);
  EXPECT_EQ(1, warnings["Follow"]);
  EXPECT_EQ(1, warnings["Random"]);
  EXPECT_EQ(1, warnings["Spot"]);
  EXPECT_EQ(1, warnings["Switch"]);
  EXPECT_EQ(1, warnings["Preview"]);
  // Two faulty entries, one warning each: "Silent" has no clip and "Late" has a jumpTo of 5.
  EXPECT_EQ(2, warnings["Sounds"]);
  // Two unset fields × two tracking changes = 4.
  EXPECT_EQ(4, warnings["Marker"]) << "changeBtn and instuctions, at the find and at the loss";
}

}  // namespace
}  // namespace gemar::testing
