// The Gem Stack scene as the app ships it: drops timed against the sliding
// block (perfect, cut, miss) through taps, the falling pieces, the streak's
// pitch and sparkle, the gem lost pausing the slide, the continue screen taken,
// declined and run out, the end panel with the save file, the sinking tower,
// and what a scene with bad fields is told.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "games/stack/stack_game.h"
#include "games/stack/stack_home.h"
#include "games/stack/stack_skin.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "tests/support/check_problems.h"
#include "tests/scoring/scoring_world.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

using ::testing::HasSubstr;
// Taps that mean a drop land here. The point must stay clear of the scene's buttons, because a tap
// on a control drops nothing.
constexpr Vec2 kScreenMiddle{540, 1000};

class StackScene : public ::testing::Test {
 protected:
  // Options() reads folder.path while w is being built, so folder has to be declared before w.
  StackScene() : w(AppRegistry(), Options()) {}
  // Points the save file at a temporary folder of this test, so a run neither reads nor changes
  // saves from elsewhere.
  WorldOptions Options() {
    WorldOptions o = RepoOptions();
    o.dataFolder = folder.path.string();
    return o;
  }
  // Brings the scene to the state the tests start from: process-wide values reset, one frame run,
  // the game found and its marker tracked. Without the tracked marker the slide would stay paused
  // and DropAt would never reach its offset.
  void SetUp() override {
    ResetProcessWideValues();
    ASSERT_TRUE(w.Load("Scenes/Stack/Stack"));
    w.Step();
    game = w.world.FindObjectOfType<StackGame>();
    ASSERT_NE(nullptr, game);
    w.Marker(TrackingStatus::Tracked, "ImageTarget");
  }
  void TearDown() override { ResetProcessWideValues(); }

  // Lets the block slide until it is `offset` off the top's centre, then taps.
  void DropAt(float offset) {
    // Steps frame by frame because the block moves in jumps. The window of 0.0013 either side has
    // to cover at least half of one jump, or a pass can hop over the offset; at 0.15 m/s and 60
    // frames a second a jump is 0.0025. Faster blocks may need several passes, which the 2000
    // frames leave room for. The window must also stay inside the game's tolerance, since
    // DropAt(0) is meant to be perfect.
    for (int i = 0; i < 2000 && std::fabs(game->slide() - offset) > 0.0013f; ++i) w.Step();
    // A failed ASSERT leaves this helper without tapping, but the calling test carries on with its
    // next line.
    ASSERT_LE(std::fabs(game->slide() - offset), 0.0013f);
    w.Tap(kScreenMiddle);
  }
  // Call it straight after a block is made. Once the block has slid over the tower, the same tap
  // would be a cut or a perfect drop.
  void Miss() {
    // Just made, the block sits clear off the tower.
    ASSERT_GE(std::fabs(game->slide()), game->baseSize.x);
    w.Tap(kScreenMiddle);
  }
  // Find is asked for inactive objects as well, since the result is dereferenced even when the
  // answer is that the object is hidden.
  bool Shown(const std::string& path) { return w.world.Find(path, true)->activeInHierarchy(); }
  std::string TextAt(const std::string& path) { return w.world.Find(path, true)->GetComponent<Text>()->text; }
  // Counts cut-off parts and missed blocks alike, as both fall as clones of one template. The
  // live() test leaves out pieces that are already gone.
  int Pieces() {
    int n = 0;
    for (auto& o : w.world.objects()) n += o->live() && o->name == "Piece(Clone)";
    return n;
  }

  // Declared before w, so it is also destroyed after it, and the world has its data folder for its
  // whole life.
  TempFolder folder;
  TestWorld w;
  // Points into the loaded scene, so a test that loads a scene again must look it up again before
  // using it.
  StackGame* game = nullptr;
};

// Three perfect drops at 2 points each make 6. The pitch is read after each drop because one audio
// source is reused and the next drop changes it.
TEST_F(StackScene, PerfectDropsSnapSparkleAndSingHigher) {
  EXPECT_FALSE(Shown("Canvas/GemHint"));
  float pitches[3];
  for (float& pitch : pitches) {
    DropAt(0);
    pitch = w.world.Find("DropSound")->GetComponent<AudioSource>()->pitch;
  }
  EXPECT_EQ(game->run().height(), 3);
  EXPECT_EQ(game->run().streak(), 3);
  EXPECT_EQ(game->run().points(), 6);
  // The third perfect in a row would widen a cut top, but this one already has the base size,
  // which growth does not pass.
  EXPECT_EQ(game->top().size, game->baseSize);
  EXPECT_EQ(game->top().center, Vec2(0, 0));
  EXPECT_LT(pitches[0], pitches[1]);
  EXPECT_LT(pitches[1], pitches[2]);
  EXPECT_EQ(w.Count("sound"), 3);  // the drop sound each time
  EXPECT_EQ(TextAt("Canvas/Height/Value"), "Height 3");
  EXPECT_EQ(TextAt("Canvas/Points/Value"), "6");
  EXPECT_EQ(TextAt("Canvas/Streak"), "Perfect x3!");
  EXPECT_EQ(Pieces(), 0);
  EXPECT_NE(nullptr, w.world.Find("Sparkle(Clone)"));
}

TEST_F(StackScene, ACutDropLeavesTheOverlapAndTheOverhangFalls) {
  DropAt(0.02f);
  EXPECT_EQ(game->run().height(), 1);
  EXPECT_EQ(game->run().streak(), 0);
  EXPECT_EQ(game->run().points(), 1);
  // The test does not assume which axis the block slid along. The cut side is the shorter one, so
  // the minimum finds it: 0.06 less the offset of 0.02 leaves 0.04. The margin of 0.0015 takes in
  // DropAt's own 0.0013.
  float kept = std::min(game->top().size.x, game->top().size.y);
  EXPECT_NEAR(kept, 0.04f, 0.0015f);
  ASSERT_EQ(Pieces(), 1);
  GameObject* piece = w.world.FindByName("Piece(Clone)");
  ASSERT_NE(nullptr, piece->GetComponent<Rigidbody>());
  float y0 = piece->transform().position().y;
  w.Wait(0.5f);
  EXPECT_LT(piece->transform().position().y, y0 - 0.02f);  // it falls
  w.Wait(2.5f);
  EXPECT_EQ(Pieces(), 0);  // and goes
}

// The cut leaves the streak at 0, so the next two perfect drops count 1 and 2 and change nothing,
// and the following one is the third.
TEST_F(StackScene, AStreakGrowsTheTopBackFromTheThirdPerfect) {
  DropAt(0.015f);
  Vec2 cut = game->top().size;
  DropAt(0);
  DropAt(0);
  EXPECT_EQ(game->top().size, cut);
  DropAt(0);
  // The sum of both sides is compared because the axis of the cut is not known here. The uncut
  // side is at the base size and cannot grow, so the total rises by growBack once, not twice.
  EXPECT_NEAR(game->top().size.x + game->top().size.y, cut.x + cut.y + game->growBack, 1e-5f);
}

TEST_F(StackScene, ATapOnAControlDropsNothing) {
  w.Step(10);
  // The tap position comes from the layout, so moving the button in the scene does not break the
  // test. ScreenCenterOf may give no value, and the ASSERT stops the test before it is
  // dereferenced.
  std::optional<Vec2> torch = w.world.ui().ScreenCenterOf(*w.world.Find("Canvas/Nav/Torch"));
  ASSERT_TRUE(torch);
  w.Tap(*torch);
  EXPECT_EQ(game->run().height(), 0);
  EXPECT_EQ(w.Count("sound"), 0);
}

TEST_F(StackScene, LosingTheGemPausesTheSlide) {
  w.Step(5);
  w.Marker(TrackingStatus::NoPose, "ImageTarget");
  // Read after the loss is reported, so the exact comparison below allows no movement at all over
  // the 30 frames.
  float at = game->slide();
  w.Step(30);
  EXPECT_EQ(game->slide(), at);
  EXPECT_TRUE(Shown("Canvas/GemHint"));
  EXPECT_FALSE(Shown("Canvas/TapHint"));
  w.Tap(kScreenMiddle);
  EXPECT_EQ(game->run().height(), 0);  // no drop while the gem is away
  w.Marker(TrackingStatus::Tracked, "ImageTarget");
  EXPECT_FALSE(Shown("Canvas/GemHint"));
  EXPECT_TRUE(Shown("Canvas/TapHint"));
  w.Step(3);
  EXPECT_NE(game->slide(), at);
}

TEST_F(StackScene, TheContinueScreenIsOfferedOnceARun) {
  DropAt(0);
  Miss();
  EXPECT_EQ(game->run().phase(), StackRun::Phase::Continue);
  EXPECT_TRUE(Shown("Canvas/ContinuePanel"));
  // The countdown shows the seconds left rounded up: 5 at first, and after 1.1 s the remaining 3.9
  // reads as 4.
  EXPECT_EQ(TextAt("Canvas/ContinuePanel/Box/Countdown"), "5");
  EXPECT_EQ(game->movingBlock(), nullptr);
  EXPECT_EQ(Pieces(), 1);  // the missed block falls
  w.Wait(1.1f);
  EXPECT_EQ(TextAt("Canvas/ContinuePanel/Box/Countdown"), "4");
  game->Continue();
  EXPECT_FALSE(Shown("Canvas/ContinuePanel"));
  ASSERT_NE(game->movingBlock(), nullptr);
  EXPECT_EQ(game->run().height(), 1);  // the run goes on from where it was
  // The second perfect drop brings the run to height 2 and 4 points, which shows that the points
  // from before the continue were kept as well.
  DropAt(0);
  Miss();
  EXPECT_EQ(game->run().phase(), StackRun::Phase::Ended);
  EXPECT_FALSE(Shown("Canvas/ContinuePanel"));
  EXPECT_TRUE(Shown("Canvas/EndPanel"));
  EXPECT_EQ(TextAt("Canvas/EndPanel/Box/Points"), "4 points, height 2");
  EXPECT_EQ(TextAt("Canvas/EndPanel/Box/Best"), "Best height: 2");
  EXPECT_TRUE(Shown("Canvas/EndPanel/Box/NewBest"));
  // A single entry means that the run was saved once, at its end, and not when the continue screen
  // came up.
  EXPECT_EQ(w.Texts("save", "result"), std::vector<std::string>{"ok"});
  StackProgress saved = LoadProgress(w.world);
  EXPECT_EQ(saved.totalRuns, 1);
  EXPECT_EQ(saved.bestHeight, 2);
  EXPECT_EQ(saved.bestPoints, 4);
  // Two perfect drops were made, but the miss between them broke the streak, so the longest is 1
  // and not 2.
  EXPECT_EQ(saved.longestStreak, 1);
  EXPECT_EQ(saved.unlockedSkins, std::vector<std::string>{"Classic"});
}

TEST_F(StackScene, TheContinueRunsOutOrIsDeclined) {
  for (bool decline : {false, true}) {
    SCOPED_TRACE(decline ? "declined" : "ran out");
    // Each pass loads the scene afresh in the same world and data folder, so the run of the first
    // pass is still in the save file when the second one ends.
    ASSERT_TRUE(w.Load("Scenes/Stack/Stack"));
    w.Step();
    game = w.world.FindObjectOfType<StackGame>();
    w.Marker(TrackingStatus::Tracked, "ImageTarget");
    Miss();
    ASSERT_EQ(game->run().phase(), StackRun::Phase::Continue);
    if (decline) {
      game->Decline();
    } else {
      // The offer lasts 5 s: it still stands at 4.9 s and is over at 5.1 s.
      w.Wait(4.9f);
      EXPECT_EQ(game->run().phase(), StackRun::Phase::Continue);
      w.Wait(0.2f);
    }
    EXPECT_EQ(game->run().phase(), StackRun::Phase::Ended);
    EXPECT_TRUE(Shown("Canvas/EndPanel"));
    EXPECT_FALSE(Shown("Canvas/EndPanel/Box/NewBest"));  // height 0 beats nothing
  }
  // One run per pass. The scene loaded by SetUp was left without a finished run and adds none.
  EXPECT_EQ(LoadProgress(w.world).totalRuns, 2);
}

TEST_F(StackScene, ATallTowerSinksAndItsSunkBlocksGo) {
  for (int i = 0; i < 25; ++i) DropAt(0);
  // Gives the tower time to finish sinking before its position is read.
  w.Wait(2);
  GameObject* tower = w.world.Find("ImageTarget/Tower");
  // The height is measured in the marker's space, where a sunken tower has a lower y. The 26
  // levels are the 25 drops and one more.
  float top = tower->transform().localPosition.y + 26 * game->blockHeight;
  EXPECT_LE(top, game->viewHeight + 1e-3f);  // the top stays in view
  int shown = static_cast<int>(tower->transform().children().size());
  // What stands above the base, and the moving block: never the whole tower.
  float above = game->viewHeight / game->blockHeight;
  // The bounds leave some slack for the moving block and for blocks partly below the base. If ten
  // block heights fitted the view, 9 to 13 children would pass, while a tower that kept all its
  // blocks would fail.
  EXPECT_LE(shown, above + 3);
  EXPECT_GE(shown, above - 1);
}

// Ten perfect drops pass Ocean's 5 in a row but stay short of Lava's height 25, and one run is
// short of Rainbow's 10.
TEST_F(StackScene, SkinsUnlockAtTheEndOfARun) {
  for (int i = 0; i < 10; ++i) DropAt(0);
  Miss();
  // The miss only opens the continue screen; declining ends the run, and the unlocks are worked
  // out then.
  game->Decline();
  EXPECT_EQ(TextAt("Canvas/EndPanel/Box/Unlocked"), "New skin: Candy, Ocean!");
  EXPECT_THAT(LoadProgress(w.world).unlockedSkins, ::testing::ElementsAre("Classic", "Candy", "Ocean"));
}

TEST_F(StackScene, TheChosenSkinColoursTheTower) {
  StackProgress p;
  p.unlockedSkins = {"Classic", "Lava"};
  p.chosenSkin = "Lava";
  // The skin is saved before the scene is loaded a second time, because the scene from SetUp
  // started without this file. The expected colour is read from the skin itself, so a new palette
  // needs no change here.
  ASSERT_TRUE(SaveProgress(w.world, p));
  ASSERT_TRUE(w.Load("Scenes/Stack/Stack"));
  w.Step();
  const auto* lava = w.world.Find("Skins/Lava")->GetComponent<StackSkin>();
  EXPECT_EQ(w.world.Find("ImageTarget/Base")->GetComponent<MeshRenderer>()->material.color, lava->baseColor);
}

// The first world starts without a save and shows the invitation. The second is built with the
// same options, so it shares the folder and finds what the first one wrote.
TEST(StackHomeScene, ShowsTheBestFromTheSaveFile) {
  TempFolder folder;
  WorldOptions o = RepoOptions();
  o.dataFolder = folder.path.string();
  TestWorld w(AppRegistry(), o);
  ASSERT_TRUE(w.Load("Scenes/Stack/HomeStack"));
  w.Step();
  EXPECT_EQ(w.world.Find("Canvas/Best")->GetComponent<Text>()->text, "No tower yet: build one!");
  StackProgress p;
  p.bestHeight = 14;
  p.bestPoints = 22;
  p.totalRuns = 3;
  p.chosenSkin = "Candy";
  ASSERT_TRUE(SaveProgress(w.world, p));
  // A fresh world is the app started again: all it knows is the file.
  TestWorld again(AppRegistry(), o);
  ASSERT_TRUE(again.Load("Scenes/Stack/HomeStack"));
  again.Step();
  EXPECT_EQ(again.world.Find("Canvas/Best")->GetComponent<Text>()->text, "Best height: 14   Best points: 22");
  EXPECT_EQ(again.world.Find("Canvas/Skin")->GetComponent<Text>()->text, "Skin: Candy");
}

TEST(StackSkinsScene, LockedCardsShowTheirRuleAndUnlockedOnesAreChosen) {
  TempFolder folder;
  WorldOptions o = RepoOptions();
  o.dataFolder = folder.path.string();
  TestWorld w(AppRegistry(), o);
  StackProgress p;
  p.bestHeight = 12;
  p.unlockedSkins = {"Classic", "Candy"};
  ASSERT_TRUE(SaveProgress(w.world, p));
  ASSERT_TRUE(w.Load("Scenes/Stack/Skins"));
  w.Step();
  // Looks the text up on every call, so a card can be read before and after a choice.
  auto text = [&](const std::string& path) { return w.world.Find(path)->GetComponent<Text>()->text; };
  EXPECT_EQ(text("Canvas/Cards/Classic/Rule"), "Chosen");
  EXPECT_EQ(text("Canvas/Cards/Candy/Rule"), "Tap to choose");
  EXPECT_EQ(text("Canvas/Cards/Lava/Rule"), "Locked: Reach height 25");
  EXPECT_EQ(text("Canvas/Cards/Ocean/Rule"), "Locked: 5 perfect in a row");
  EXPECT_EQ(text("Canvas/Cards/Rainbow/Rule"), "Locked: Play 10 runs");
  auto* screen = w.world.FindObjectOfType<StackSkinsScreen>();
  // Choose takes the card's index: 3 is Lava and 1 is Candy.
  screen->Choose(3);  // Lava: locked
  EXPECT_EQ(text("Canvas/Chosen"), "Lava is locked: Reach height 25");
  // The one save is the test's own from above, so the refused choice wrote nothing.
  EXPECT_EQ(w.Count("save"), 1);
  screen->Choose(1);
  EXPECT_EQ(text("Canvas/Chosen"), "Candy chosen!");
  EXPECT_EQ(text("Canvas/Cards/Candy/Rule"), "Chosen");
  EXPECT_EQ(LoadProgress(w.world).chosenSkin, "Candy");
}

// The same fields are tested twice: Check lists the problems of a component as it stands, and
// running the world logs what is used instead.
TEST(StackChecks, OutOfRangeFieldsAreReportedAndSkippedAtRunTime) {
  TempFolder folder;
  WorldOptions o = RepoOptions();
  o.dataFolder = folder.path.string();
  TestWorld w(AppRegistry(), o);
  auto* skin = w.Add<StackSkin>(w.Make("Skin"));
  skin->skinName = "Grey";
  EXPECT_THAT(Check(*skin), ::testing::ElementsAre("colors is empty: a skin needs at least one colour"));
  auto* game = w.Add<StackGame>(w.Make("Game"));
  game->tolerance = -0.001f;
  game->speedTable = {0.2f, 0.1f};
  game->skins = {skin};
  EXPECT_THAT(Check(*game), ::testing::ElementsAre("tolerance is -0.001; it must be 0 or more",
                                                   "speedTable entry 1 (0.1) is below entry 0 (0.2); speeds must not decrease"));
  // Emptied so that the frames below exercise the fallback speed and not the falling table.
  game->speedTable = {};
  EXPECT_THAT(Check(*game), ::testing::Contains("speedTable is empty"));
  // Three frames are run, so a count of 1 below also shows that a message is not repeated every
  // frame.
  w.Step(3);
  auto logs = w.Logs();
  auto count = [&](const char* what) {
    return std::count_if(logs.begin(), logs.end(), [&](const std::string& l) { return l.find(what) != std::string::npos; });
  };
  EXPECT_EQ(count("tolerance is -0.001 (below 0); using 0"), 1);
  EXPECT_EQ(count("speedTable is empty; using 0.15 m/s"), 1);
  EXPECT_EQ(count("\"Grey\", which has no colours; it is skipped"), 1);
  EXPECT_EQ(count("tower is not set"), 1);
  EXPECT_EQ(count("endPanel is not set"), 1);
}

}  // namespace
}  // namespace gemar::testing
