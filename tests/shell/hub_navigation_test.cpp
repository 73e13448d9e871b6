// The hub and bar handlers: which scene each one loads and how, the maker's
// web pages, and the torch switch of the AR bar.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ar/camera_device.h"
#include "platform/device/device.h"
#include "platform/scene/scene_manager.h"
#include "tests/shell/shell_world.h"

namespace gemar::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Presses the hub and bar handlers by name and checks what the world records: scene loads, log
// lines, browser requests and torch requests. The scene loads are driven by a table, with one test
// per row; each test opens the fixture hub in a new ShellWorld, finds the component that answers
// the operation and calls it. Steps then let the load complete, because a handler only asks for
// it. The remaining tests cover two similar home scenes, the web pages, and the torch field of the
// AR bar compared with the camera's own torch.
struct LoadCase {
  const char* object;  // the object of the fixture hub that holds the handler
  const char* op;
  const char* path;
  // False is the immediate form, so rows that leave this out expect the new scene after one frame.
  bool background = false;
  // When this is left null the test demands an empty log, so a stray message from a handler fails
  // its row.
  const char* log = nullptr;  // the one log line the handler writes, if any
};

constexpr const char* kPressed = "Your PRESSED ME";

// Paths are compared exactly, so their odd spellings and spaces are part of the expected values
// and must match the fixture's build list. Object and operation together name the test, so that
// pair must stay unique: GoHome appears for both Hub and Pager. MonarchCover and MonarchCoverBegin
// reach the same scene in the two different forms.
const LoadCase kLoads[] = {
    {"Hub", "GoHome", "Scenes/GlobalHome/00 - Home 1"},
    {"Hub", "StoriesHome", "Scenes/GlobalHome/01 - StoriesHome"},
    {"Hub", "SensationsHomeNav", "Scenes/GlobalHome/02 - SensationsNav"},
    {"Hub", "GameHome", "Scenes/GlobalHome/03 - GamesHomeNew"},
    {"Hub", "RequestsHome", "Scenes/GlobalHome/04 - RequestsHome"},
    {"Hub", "MonarchCover", "Scenes/Monarch/00 - MonarchCover"},
    {"Hub", "MonarchCoverBegin", "Scenes/Monarch/00 - MonarchCover", true},
    {"Hub", "MonarchPageOne", "Scenes/Monarch/00 - StartMe", true},
    {"Hub", "VelmarisCover", "Scenes/PartOne/00 - Cover", false, kPressed},
    {"Hub", "VelmarisPartOne", "Scenes/PartOne/01 - Intro", false, kPressed},
    {"Hub", "EarthHome", "Scenes/Earth/HomeEarth"},
    {"Hub", "PongHome", "Scenes/PongGame/HomePong"},
    {"Hub", "PongPlayEasyAR", "Scenes/PongGame/01 - Easy"},
    {"Hub", "PongPlayMutli", "Scenes/PongGame/02 - Double"},
    {"Hub", "HomeCatchButterfliesGame", "Scenes/CatchButterfyGame/HomeCatchButterfly"},
    {"Hub", "PlayCatchButterfliesGame", "Scenes/CatchButterfyGame/CatchButterfly"},
    {"Hub", "WaterHome", "Scenes/Water/HomeWaterElectric"},
    {"Hub", "PlayElectricWater", "Scenes/Water/WaterElectric"},
    {"Hub", "RubAR", "Scenes/Requests/PressGem"},
    {"Hub", "RequestsFlow", "Scenes/Requests/FlowDance"},
    {"Hub", "RubARHome", "Scenes/Requests/01 - PressHome"},
    {"Hub", "RequestsFlowHome", "Scenes/Requests/01 - FlowHome"},
    {"Hub", "SensationMonarchInfo", "Scenes/Sensations/Monarch/00 - InfoMonarch"},
    {"Hub", "SensationMonarchAR", "Scenes/Sensations/Monarch/01 - ARMonarch"},
    {"Hub", "SensationUnicornInfo", "Scenes/Sensations/Unicorn/00 - UnicornInfo"},
    {"Hub", "SensationUnicornAR", "Scenes/Sensations/Unicorn/01 - ARUnicorn"},
    {"Hub", "SensationTarantualInfo", "Scenes/Sensations/Tarantula/00 - InfoTarantula"},
    {"Hub", "SensationTarantualAR", "Scenes/Sensations/Tarantula/01 - ARTarantula"},
    {"Hub", "SensationHoneyBeeInfo", "Scenes/Sensations/HoneyBee/00 - InfoHoneyBee"},
    {"Hub", "SensationHoneyBeeAR", "Scenes/Sensations/HoneyBee/01 -ARHoneyBee"},
    {"Hub", "SensationWolfSpiderInfo", "Scenes/Sensations/WolfSpider/00 - InfoWolfSpider"},
    {"Hub", "SensationWolfSpiderAR", "Scenes/Sensations/WolfSpider/01 - ARWolfSpider"},
    {"Hub", "SensationBlueMorphoInfo", "Scenes/Sensations/MorphoBlue/00 - InfoBlueMorpho"},
    {"Hub", "SensationBlueMorphoAR", "Scenes/Sensations/MorphoBlue/01 - ARBlueMorpho1"},
    // The fixture also has "Turtle/00 - InfoTurtle"; the turtle's page is the template scene.
    {"Hub", "SensationTurtleInfo", "Scenes/Sensations/Template/NewTemplateSenstaions"},
    {"Hub", "SensationTurtleAR", "Scenes/Sensations/Turtle/01 - ARTurtle"},
    {"Hub", "SensationHummingBirdInfo", "Scenes/Sensations/HummingBird/00 - InfoHummingBird"},
    {"Hub", "SensationHummingBirdAR", "Scenes/Sensations/HummingBird/01 - ARHummingBird"},
    {"Hub", "SensationDragonInfo", "Scenes/Sensations/Dragon/00 - InfoDragon"},
    {"Hub", "SensationDragonAR", "Scenes/Sensations/Dragon/01 - ARDragon"},
    {"Hub", "SensationHideShowInfo", "Scenes/Sensations/HideShow/InfoSurprise"},
    {"Hub", "SensationHideShowAR", "Scenes/Sensations/HideShow/HideShow"},
    {"Hub", "SensationWaterHideShowInfo", "Scenes/Sensations/HideShow/InfoWater"},
    {"Hub", "SensationWaterHideShowAR", "Scenes/Sensations/HideShow/WaterHideShow"},
    {"Hub", "SensationFrogInfo", "Scenes/Sensations/RainbowFrog/00 -Info"},
    {"Hub", "SensationFrogAR", "Scenes/Sensations/RainbowFrog/01 - ARFrog"},
    {"ARBar", "Homepage", "Scenes/PartOne/00 - Cover"},
    {"ARBar", "HomepageMaster", "Scenes/GlobalHome/00 - Home 1"},
    {"ARBar", "HomePaint", "Scenes/Paint/00 - HomePaint"},
    {"ARBar", "HomeSensations", "Scenes/GlobalHome/SensationsInstructionsHome"},
    {"ARBar", "SensationsNav", "Scenes/GlobalHome/02 - SensationsNav"},
    {"PongBar", "PongHome", "Scenes/Pong/01 - Home"},
    {"PongBar", "PongEasy", "Scenes/Pong/01 - Easy"},
    {"PongBar", "PongMedium", "Scenes/Pong/02 - Medium"},
    {"PongBar", "PongHard", "Scenes/Pong/03 - Hard"},
    {"PongBar", "MasterHome", "Scenes/GlobalHome/00 - Home"},
    {"Pager", "GoHome", "Scenes/GlobalHome/00 - Home 1"},
};

// GoogleTest finds this by overload and prints the row as "Hub.GoHome" in failure messages instead
// of raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.object << "." << c.op; }

class HandlerLoads : public ::testing::TestWithParam<LoadCase> {};

TEST_P(HandlerLoads, LoadsItsSceneInItsForm) {
  const LoadCase& c = GetParam();
  ShellWorld w;
  w.Open(kHub);
  // Looks the operation up by name on the object, so a row needs no knowledge of which component
  // class implements it.
  Component* receiver = w.world.Find(c.object)->FindOpReceiver(c.op);
  ASSERT_NE(receiver, nullptr) << c.object << " has no " << c.op;
  CallOp(*receiver, c.op);
  // The log line is written when the button is pressed, before the load completes.
  if (c.log) EXPECT_THAT(w.Logs(), ElementsAre(c.log));
  else EXPECT_THAT(w.Logs(), IsEmpty());

  // The immediate form completes in the next frame, the background form a few frames later.
  int due = c.background ? SceneManager::kBackgroundFrames : 1;
  // Checks the path after each frame, so a load that comes too early fails as well as one that is
  // late. An immediate row expects the new scene from frame 1 on; a background row expects the hub
  // until the frame numbered kBackgroundFrames.
  for (int frame = 1; frame <= SceneManager::kBackgroundFrames; ++frame) {
    w.Step();
    EXPECT_EQ(w.ActivePath(), frame >= due ? c.path : kHub) << "frame " << frame;
  }
  // The first "scene" event comes from Open. A third would mean that one press loaded twice.
  EXPECT_EQ(w.Count("scene"), 2) << "one load besides the hub's own";
}

// The generator makes names such as Hub_GoHome, which allow one handler to be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Catalogue, HandlerLoads, ::testing::ValuesIn(kLoads),
                         [](const auto& info) { return std::string(info.param.object) + "_" + info.param.op; });

// The two scene names differ just by the final " 1", so mixing them up would be easy to miss in
// the table.
TEST(HubNavigation, HomeHubAndPongMasterHomeAreDifferentScenes) {
  std::string names[2];
  const std::pair<const char*, const char*> handlers[] = {{"Hub", "GoHome"}, {"PongBar", "MasterHome"}};
  for (int i = 0; i < 2; ++i) {
    // A new world per handler, so the second press also starts from the hub.
    ShellWorld w;
    w.Open(kHub);
    CallOp(*w.world.Find(handlers[i].first)->FindOpReceiver(handlers[i].second), handlers[i].second);
    w.Step();
    names[i] = w.ActiveScene();
  }
  EXPECT_EQ(names[0], "00 - Home 1");
  EXPECT_EQ(names[1], "00 - Home");
}

TEST(HubNavigation, WebPagesOpenTheSettingsAddresses) {
  ShellWorld w;
  w.Open(kHub);
  const std::pair<const char*, const char*> pages[] = {{"Hub", "OrvaneHome"}, {"Hub", "ShopPage"},  {"Hub", "HelpPage"},
                                                       {"ARBar", "ShopPage"}, {"ARBar", "HelpPage"}};
  // The presses follow the order of the list, and the expected addresses below are in that same
  // order.
  for (auto [object, op] : pages) CallOp(*w.world.Find(object)->FindOpReceiver(op), op);
  // Waits as long as a background load needs, so the scene count below would also catch a delayed
  // load.
  w.Step(SceneManager::kBackgroundFrames);

  const std::string home = "https://www.orvane.com";
  const std::string help = home + "/pages/help";
  EXPECT_EQ(w.world.device().homePage(), home);
  // The home page and both shop pages share the device's home address, while the two help pages
  // add a path to it.
  EXPECT_THAT(w.Texts("browser", "url"), ElementsAre(home, home, help, home, help));
  EXPECT_EQ(w.Count("scene"), 1) << "a web page loads no scene";
  EXPECT_EQ(w.ActivePath(), kHub);
}

// Reads the bar's own "torch" field through its type description, by way of YAML, so the test
// needs no access to the class member. The component passed in must have a field of that name.
bool TorchState(Component& nav) {
  YAML::Node n = nav.type().FindField("torch")->write(nav);
  return n.as<bool>();
}

TEST(ARNavTorch, AlternatesAndStartsOffInEachScene) {
  ShellWorld w;
  w.Open(kHub);
  Component* nav = w.world.Find("ARBar")->FindOpReceiver("ToggleTorch");
  CallOp(*nav, "ToggleTorch");
  CallOp(*nav, "ToggleTorch");
  CallOp(*nav, "ToggleTorch");  // left on when the scene changes
  // Texts gathers the "on" value of the torch events so far in the order they were made; the list
  // keeps growing across scene loads.
  EXPECT_THAT(w.Texts("torch", "on"), ElementsAre("true", "false", "true"));

  // The same screen again: a new bar whose first press asks for on, whatever the torch is.
  w.world.scenes().LoadScene(kHub);
  w.Step(2);
  // The reload replaced the scene's objects, so the earlier pointer must not be used again and the
  // bar is looked up anew.
  nav = w.world.Find("ARBar")->FindOpReceiver("ToggleTorch");
  // The new bar starts from false even though the last request before the reload was for on. Its
  // next press therefore asks for on again, which gives two "true" entries in a row below.
  EXPECT_FALSE(TorchState(*nav));
  CallOp(*nav, "ToggleTorch");
  EXPECT_THAT(w.Texts("torch", "on"), ElementsAre("true", "false", "true", "true"));
}

TEST(ARNavTorch, KeepsItsValueWhenTheCameraRefuses) {
  ShellWorld w;
  // Takes the torch away before the hub opens, so both requests are refused.
  w.world.cameraDevice().SetCapability("torch", false);
  w.Open(kHub);
  Component* nav = w.world.Find("ARBar")->FindOpReceiver("ToggleTorch");
  CallOp(*nav, "ToggleTorch");
  // The field follows what was asked, not the camera's answer. It still flips after a refusal, so
  // the second press asks for off.
  EXPECT_TRUE(TorchState(*nav));
  CallOp(*nav, "ToggleTorch");
  EXPECT_FALSE(TorchState(*nav));
  EXPECT_THAT(w.Texts("torch", "on"), ElementsAre("true", "false"));
  EXPECT_THAT(w.Texts("torch", "answer"), ElementsAre("false", "false"));
  // The camera's own state stays off throughout; the bar's field and the camera may differ after a
  // refusal.
  EXPECT_FALSE(w.world.cameraDevice().torch());
}

}  // namespace
}  // namespace gemar::testing
