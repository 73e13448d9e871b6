// The explorer's scene as the app ships it: choosing a body and coming back,
// the moon lists, the info text, the floating label, the hover sound and the
// hit mask, and both cameras' drag, wheel and pinch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/render/line_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/dropdown.h"
#include "solar/body_rotation.h"
#include "solar/camera_manager.h"
#include "solar/config_manager.h"
#include "solar/detailed_camera_input_controller.h"
#include "solar/input_controller.h"
#include "solar/planet_info.h"
#include "solar/planet_manager.h"
#include "solar/solar_ui_manager.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// Loads the shipped scene afresh for each test and drives it as a user would, through the UI
// manager's entry points or through queued pointer, wheel and finger input. Queued input takes
// effect only in the frame that the next Step runs, while direct calls on the label or the text
// are checked at once. The three pointers come from the scene's singletons, so they are good only
// after SetUp has loaded it.
class Explorer : public ::testing::Test {
 protected:
  // Two frames run before the singletons are fetched, so the scene's behaviours have started. A
  // failed ASSERT here keeps the test body from running, which is why the tests use the pointers
  // without checking them.
  void SetUp() override {
    ASSERT_TRUE(w.Load("Scenes/Earth/HomeEarth"));
    w.Step(2);
    ui = SolarUIManager::instance();
    planets = PlanetManager::instance();
    config = ConfigManager::instance();
    ASSERT_TRUE(ui && planets && config);
  }
  // Callers dereference the result at once, so the path must name an object of the scene. The
  // lookup has to reach inactive objects too: Canvas/Info at the start and the Sun in a close-up
  // are asked for while switched off.
  GameObject* Obj(const std::string& path) { return w.world.Find(path, true); }
  // A body can vanish in two ways, by its renderer being disabled or by itself or a parent being
  // inactive. Either one counts as hidden.
  bool MeshOn(const std::string& path) {
    auto* mr = Obj(path)->GetComponent<MeshRenderer>();
    return mr->enabled() && Obj(path)->activeInHierarchy();
  }
  Camera* Cam(const std::string& path) { return Obj(path)->GetComponent<Camera>(); }
  float OrbitWidth(const std::string& planet) { return Obj(planet + "Orbit")->GetComponent<LineRenderer>()->startWidth; }
  std::string Label() { return Obj("PlanetLabel")->GetComponent<TextMesh>()->text; }
  // Projects with the overview camera and the body's position at this moment, so the point goes
  // stale once the body travels. The hover and tap tests set the orbit speed to 0 for that reason.
  Vec2 ScreenOf(const std::string& body) {
    Vec3 s = Cam("OrbitCamera")->WorldToScreenPoint(Obj(body)->transform().position());
    return {s.x, s.y};
  }
  void Pointer(Vec2 at) {
    w.world.input().QueueMove(at);
    w.Step();
  }
  TestWorld w;
  SolarUIManager* ui = nullptr;
  PlanetManager* planets = nullptr;
  ConfigManager* config = nullptr;
};

TEST_F(Explorer, StartsInTheOverviewWithEveryBodyMovingAndTheMoonsHidden) {
  // ElementsAre checks the order as well as the names, and an extra entry such as a moon would
  // fail it.
  EXPECT_THAT(planets->bodyNames(), ::testing::ElementsAre("Sun", "Mercury", "Venus", "Earth", "Mars", "Jupiter",
                                                           "Saturn", "Uranus", "Neptune"));
  EXPECT_TRUE(Cam("OrbitCamera")->enabled());
  EXPECT_FALSE(Cam("Main Camera")->enabled());
  EXPECT_FALSE(Obj("Canvas/Info")->activeSelf());
  EXPECT_FALSE(Obj("Canvas/CloseUp")->activeSelf());
  for (const char* moon : {"Earth/Moon", "Mars/Phobos", "Jupiter/Io"}) EXPECT_FALSE(MeshOn(moon)) << moon;
  EXPECT_FLOAT_EQ(config->orbitSpeedInDaysPerSecond, 1) << "the slider's value";
  EXPECT_FLOAT_EQ(Obj("Mercury")->GetComponent<IndividualPlanetData>()->earthRadiusRatio, 0.3829f);
  EXPECT_FLOAT_EQ(Obj("Jupiter")->transform().localScale.x, 8) << "overview size";
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(w.Logs().empty()) << w.Logs().front();
}

TEST_F(Explorer, ChoosingMarsShowsItAloneAtItsRealSizeWithItsText) {
  ui->SwitchToDetailedPlanetView("Mars");
  w.Step();
  EXPECT_FALSE(Obj("MarsOrbit")->activeSelf());
  EXPECT_TRUE(MeshOn("Mars"));
  EXPECT_FALSE(MeshOn("Earth"));
  EXPECT_FALSE(Obj("Sun")->activeSelf());
  EXPECT_FALSE(MeshOn("Mars/Phobos")) << "its moons stay hidden";
  EXPECT_FALSE(MeshOn("Mars/Deimos"));
  EXPECT_FLOAT_EQ(Obj("Mars")->transform().localScale.x, 0.532f);
  EXPECT_EQ(Obj("Canvas/Info/Name")->GetComponent<Text>()->text, "Mars");
  EXPECT_EQ(Obj("Canvas/Info/Scroll/Content")->GetComponent<Text>()->text, *w.world.device().LoadText("Mars"));
  EXPECT_TRUE(Cam("Main Camera")->enabled());
  EXPECT_FALSE(Cam("OrbitCamera")->enabled());
  EXPECT_EQ(Obj("OverviewLight")->GetComponent<Light>()->intensity, 0);
  EXPECT_TRUE(Obj("SunLight")->GetComponent<Light>()->enabled());
  // Mars, at 0.532, gets the same distance as Earth and not 2 * 0.532 = 1.064. Jupiter and the
  // Sun, being larger than Earth, get twice their size.
  EXPECT_FLOAT_EQ(config->distance, 2);
  EXPECT_EQ(CameraManager::instance()->cameraMode, ConstantValues::Detailed);
  Vec3 camera = Obj("Main Camera")->transform().position();
  EXPECT_NEAR(glm::length(camera - Obj("Mars")->transform().position()), 2, 1e-3f) << "the main camera circles Mars";
}

TEST_F(Explorer, TheSunAloneWithItsLightOffAndTheCameraFarEnough) {
  ui->SwitchToDetailedPlanetView("Mars");
  w.Step();
  ui->SwitchToDetailedPlanetView("Sun");  // from a close-up, where the Sun is inactive
  w.Step();
  EXPECT_TRUE(Obj("Sun")->activeSelf());
  EXPECT_TRUE(MeshOn("Sun"));
  EXPECT_FALSE(MeshOn("Mars"));
  EXPECT_FALSE(Obj("SunLight")->GetComponent<Light>()->enabled());
  // Twice the Sun's size of 109.2 is 218.4. At the distance of 2 that Mars gets, the camera would
  // sit inside the Sun.
  EXPECT_NEAR(config->distance, 2 * 109.2f, 1e-3f);
}

TEST_F(Explorer, AMoonListShowsTheMoonWithItsPlanetAndItsText) {
  ui->SwitchToDetailedPlanetView("Jupiter");
  w.Step();
  // Entry 0 is the planet's own name, so the first moon is entry 1. The choice is made on the
  // control itself, which tests the scene's binding of the list along with the view.
  Obj("Canvas/CloseUp/JupiterMoons")->GetComponent<Dropdown>()->SetValue(1);  // Io
  w.Step();
  EXPECT_TRUE(MeshOn("Jupiter/Io"));
  EXPECT_TRUE(MeshOn("Jupiter"));
  EXPECT_TRUE(MeshOn("Jupiter/Europa")) << "the planet's moons come with it";
  EXPECT_FALSE(MeshOn("Mars/Phobos"));
  EXPECT_EQ(Obj("Canvas/Info/Name")->GetComponent<Text>()->text, "Io");
  EXPECT_EQ(planets->selectedPlanet.get(), Obj("Jupiter/Io"));
  ui->SwitchToDetailedPlanetView("Mars");
  w.Step();
  EXPECT_FALSE(MeshOn("Jupiter/Io")) << "every choice starts with the moons hidden";
  EXPECT_EQ(Obj("Canvas/CloseUp/JupiterMoons")->GetComponent<Dropdown>()->shownText(), "Jupiter");
}

TEST_F(Explorer, BackRestoresTheOverviewAndDoesNothingThere) {
  Vec3 before = Obj("OrbitCamera")->transform().position();
  // No frame runs between the two reads of the camera's position, so nothing else can move it and
  // exact equality is fair.
  ui->SwitchToOrbitView();
  EXPECT_EQ(Obj("OrbitCamera")->transform().position(), before) << "already in the overview";
  ui->SwitchToDetailedPlanetView("Earth");
  w.Step(30);
  // Taken while the close-up is still open, so the last check of this test compares with a
  // position from before the return.
  Vec3 earthAt = Obj("Earth")->transform().position();
  ui->SwitchToOrbitView();
  w.Step(30);
  for (const char* body : {"Sun", "Mercury", "Earth", "Neptune"}) EXPECT_TRUE(MeshOn(body)) << body;
  EXPECT_TRUE(Obj("EarthOrbit")->activeSelf());
  EXPECT_FLOAT_EQ(Obj("Earth")->transform().localScale.x, 4);
  EXPECT_FALSE(MeshOn("Earth/Moon"));
  EXPECT_FALSE(Obj("Earth")->GetComponent<RotateAround>()->enabled());
  EXPECT_EQ(Obj("OverviewLight")->GetComponent<Light>()->intensity, 1.5f);
  EXPECT_FALSE(Obj("SunLight")->GetComponent<Light>()->enabled());
  Quat light = Obj("SunLight")->transform().rotation(), expected = DefaultValues::OrbitCameraLightPosition();
  // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
  // -1. The absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(light, expected)), 1, 1e-5f);
  EXPECT_TRUE(Cam("OrbitCamera")->enabled());
  EXPECT_FALSE(Obj("Main Camera")->GetComponent<DetailedCameraInputController>()->enabled());
  EXPECT_NE(Obj("Earth")->transform().position(), earthAt) << "travel resumed";
}

TEST_F(Explorer, NamesThatAreNoBodyOrPlanetChangeNothingAndSayWhy) {
  // The two calls fail for different reasons: Pluto is no body of the scene, while Venus is a body
  // but not one with a moon list. Each needs its own log line, and the overview must survive both.
  ui->SwitchToDetailedPlanetView("Pluto");
  ui->ChangeSatellites("Venus");
  w.Step();
  EXPECT_EQ(CameraManager::instance()->cameraMode, ConstantValues::Overview);
  EXPECT_TRUE(Obj("MarsOrbit")->activeSelf());
  EXPECT_THAT(w.Logs(), ::testing::Contains(::testing::HasSubstr("\"Pluto\" names no body")));
  EXPECT_THAT(w.Logs(), ::testing::Contains(::testing::HasSubstr("\"Venus\" is not Mars or Jupiter")));
}

TEST_F(Explorer, TheTextIsDpiTallPerCharacterOrSaysWhichFileToAdd) {
  PlanetInfo* info = PlanetInfo::instance();
  RectTransform* rect = Obj("Canvas/Info/Scroll/Content")->GetComponent<RectTransform>();
  info->dpi = 5;
  info->LoadTextToScrollBar("Mars");
  // The height is dpi times the number of UTF-16 units, so a text of 100 units at dpi 5 gets 500.
  EXPECT_FLOAT_EQ(rect->rect.w, 5.0f * static_cast<float>(Utf16Length(*w.world.device().LoadText("Mars")).value()));
  float height = rect->rect.w;
  info->LoadTextToScrollBar("Pluto");
  EXPECT_EQ(Obj("Canvas/Info/Scroll/Content")->GetComponent<Text>()->text, "Please add Pluto.txt to Resources folder");
  EXPECT_EQ(Obj("Canvas/Info/Name")->GetComponent<Text>()->text, "Pluto");
  // The notice is 40 characters long and would give a height of 200 at dpi 5, so an unchanged
  // height shows that this path leaves the rectangle alone.
  EXPECT_EQ(rect->rect.w, height) << "the rectangle is left as it was";
}

TEST_F(Explorer, TheLabelFloatsBesideTheBodyFacingTheCameraAtAnEvenSize) {
  ui->SetHighlightedObjectName("Mars");
  ui->SetLabelNextToObject("Mars");
  Transform& mars = Obj("Mars")->transform();
  Transform& label = Obj("PlanetLabel")->transform();
  Vec3 p = mars.position(), s = mars.localScale;
  // The label sits two body scales towards lower x and y at the same depth: a body of scale 2 at
  // (10, 0, 5) puts it at (6, -4, 5).
  EXPECT_NEAR(glm::length(label.position() - Vec3(p.x - 2 * s.x, p.y - 2 * s.y, p.z)), 0, 1e-4f);
  Vec3 camera = Obj("OrbitCamera")->transform().position();
  EXPECT_NEAR(glm::dot(label.forward(), glm::normalize(camera - label.position())), 1, 1e-4f);
  // The distance is measured from the camera to the body, not to the label, so a body 50 away gets
  // a character size of 1. Growing with distance is what keeps the letters even on screen.
  EXPECT_NEAR(Obj("PlanetLabel")->GetComponent<TextMesh>()->characterSize, 0.02f * glm::length(camera - p), 1e-3f);
  ui->SetLabelNextToObject("Pluto");  // no such body: nothing moves
  EXPECT_NEAR(glm::length(label.position() - Vec3(p.x - 2 * s.x, p.y - 2 * s.y, p.z)), 0, 1e-4f);
  EXPECT_EQ(Label(), "Mars");
}

TEST_F(Explorer, HoveringThickensTheOrbitNamesTheBodyAndSoundsOncePerArrival) {
  config->orbitSpeedInDaysPerSecond = 0;  // hold the bodies still
  w.Step();
  Pointer({20, 1000});
  // The sound belongs to coming onto a body from empty space. Mars makes it sounds + 1; staying on
  // Mars and passing straight to Jupiter and the Sun add nothing; only leaving and coming back to
  // Mars makes it sounds + 2.
  int sounds = w.Count("sound");
  Pointer(ScreenOf("Mars"));
  EXPECT_EQ(OrbitWidth("Mars"), 0.45f);
  EXPECT_EQ(Label(), "Mars");
  Pointer(ScreenOf("Mars") + Vec2(1, 0));
  EXPECT_EQ(w.Count("sound"), sounds + 1) << "once for coming onto it";
  Pointer(ScreenOf("Jupiter"));  // straight onto another body
  EXPECT_EQ(OrbitWidth("Mars"), 0.25f);
  EXPECT_EQ(OrbitWidth("Jupiter"), 0.45f);
  EXPECT_EQ(Label(), "Jupiter");
  EXPECT_EQ(w.Count("sound"), sounds + 1);
  Pointer(ScreenOf("Sun"));
  EXPECT_EQ(Label(), "Sun");
  Pointer({20, 1000});
  EXPECT_EQ(Label(), "") << "nothing hit clears the label, the Sun's too";
  EXPECT_EQ(OrbitWidth("Jupiter"), 0.25f);
  Pointer(ScreenOf("Mars"));
  EXPECT_EQ(w.Count("sound"), sounds + 2);
}

TEST_F(Explorer, TheHoverTestUsesTheUiLayerNumberAsItsMask) {
  config->orbitSpeedInDaysPerSecond = 0;
  // The layer number 5 used as a mask is binary 101, which lets through layers 0 and 2. Layer 5
  // itself would need bit 5, or 32, so it is not found, and neither is layer 3.
  struct Case {
    int layer;
    bool found;
  } cases[] = {{0, true}, {5, false}, {3, false}, {2, false}};  // 2 passes the mask, but the list of all hits leaves it out
  for (auto& c : cases) {
    Obj("Mars")->layer = c.layer;
    // Visiting an empty spot first clears the label. Otherwise the name left by the layer 0 case
    // could pass for a hit in the next one.
    Pointer({20, 1000});
    Pointer(ScreenOf("Mars"));
    EXPECT_EQ(Label() == "Mars", c.found) << "layer " << c.layer;
  }
}

TEST_F(Explorer, ATapOnABodyOpensItsCloseUp) {
  config->orbitSpeedInDaysPerSecond = 0;
  w.Step();
  w.Tap(ScreenOf("Saturn"));
  w.Step();
  EXPECT_EQ(CameraManager::instance()->cameraMode, ConstantValues::Detailed);
  EXPECT_EQ(planets->planetName, "Saturn");
  EXPECT_EQ(Label(), "");
}

TEST_F(Explorer, OverviewWheelStopsNearTheSunPinchesToo) {
  auto* input = Obj("OrbitCamera")->GetComponent<InputController>();
  input->distance = 60;
  w.Step(2);
  // A notch moves the camera by about 5, so it goes from 60 to 55 and then to 50, past the line at
  // 52.5, where further notches inwards do nothing. Hence the range of one notch below the line.
  for (int i = 0; i < 10; ++i) {
    w.world.input().QueueWheel(1);
    w.Step();
  }
  EXPECT_GE(input->distance, 52.5f - 5) << "one notch may cross the line, no more";
  EXPECT_LE(input->distance, 52.5f);
  w.world.input().QueueWheel(-4);
  w.Step();
  // The wheel may have stopped up to one notch below 52.5, so the tolerance is one notch. From 50,
  // four notches out give 70.
  EXPECT_NEAR(input->distance, 52.5f + 20, 5) << "out always works";
  // Spreading two fingers comes nearer, down to 52.5; pinching goes out without limit.
  auto spread = [&](float from, float to) {
    // The fingers lie evenly about x = 540 and are told apart by the ids 0 and 1. Press and move
    // need separate frames, because a pinch is the change of the gap from one frame to the next.
    // Releasing both lets the next call start a new gesture.
    w.world.input().QueuePress({540 - from, 900}, 0);
    w.world.input().QueuePress({540 + from, 900}, 1);
    w.Step();
    w.world.input().QueueMove({540 - to, 900}, 0);
    w.world.input().QueueMove({540 + to, 900}, 1);
    w.Step();
    w.world.input().QueueRelease({540 - to, 900}, 0);
    w.world.input().QueueRelease({540 + to, 900}, 1);
    w.Step();
  };
  spread(100, 400);
  EXPECT_FLOAT_EQ(input->distance, 52.5f);
  spread(400, 100);
  // The gap shrinks from 800 to 200 pixels, and the camera goes out by one unit per pixel, 600 in
  // all. Unlike the wheel, the pinch before it stopped exactly on 52.5.
  EXPECT_FLOAT_EQ(input->distance, 52.5f + 600);
}

TEST_F(Explorer, CloseUpZoomStaysWithinTheBodysBoundsAndAPinchComesNearer) {
  // All three distances scale with the body: Earth has 2, 1 and 90, and Jupiter, 10.97 times as
  // large, has 21.94, 10.97 and 987.3.
  struct Case {
    const char* body;
    float start, nearest, farthest;
  } cases[] = {{"Earth", 2, 1, 90}, {"Jupiter", 2 * 10.97f, 10.97f, 90 * 10.97f}};
  for (auto& c : cases) {
    ui->SwitchToDetailedPlanetView(c.body);
    w.Step(2);
    EXPECT_NEAR(config->distance, c.start, 1e-3f) << c.body;
    w.world.input().QueueWheel(1);
    w.Step();
    EXPECT_NEAR(config->distance, c.start - c.start * 0.1f, 1e-3f) << c.body << ": a notch is a tenth of the start";
    w.world.input().QueueWheel(1000);
    w.Step();
    EXPECT_NEAR(config->distance, c.nearest, 1e-3f) << c.body;
    w.world.input().QueueWheel(-100000);
    w.Step();
    EXPECT_NEAR(config->distance, c.farthest, 1e-2f) << c.body;
  }
  // The loop leaves the camera at Jupiter's farthest distance, so a pinch taken the wrong way
  // would be held there and fail the check. The direction is the reverse of the overview's, where
  // pinching goes out.
  float before = config->distance;
  w.world.input().QueuePress({300, 900}, 0);
  w.world.input().QueuePress({800, 900}, 1);
  w.Step();
  w.world.input().QueueMove({400, 900}, 0);
  w.world.input().QueueMove({700, 900}, 1);
  w.Step();
  EXPECT_LT(config->distance, before) << "fingers together bring the close-up camera nearer";
}

TEST_F(Explorer, DragsTurnBothCamerasWithTheFingerAndNeverPastStraightDown) {
  Transform& orbit = Obj("OrbitCamera")->transform();
  float yaw0 = orbit.eulerAngles().y;
  w.world.input().QueuePress({300, 1000});
  w.Step();
  for (int i = 0; i < 10; ++i) {
    w.world.input().QueueMove({300.0f + 40 * (i + 1), 1000});
    w.Step();
  }
  EXPECT_GT(math::WrapDegrees(orbit.eulerAngles().y - yaw0), 1) << "dragging right turns the overview";
  // The upper bound matters as much as the lower one: if the wrap gives 0 to 360, a small turn the
  // wrong way reads as nearly 360 and passes the check above.
  EXPECT_LT(math::WrapDegrees(orbit.eulerAngles().y - yaw0), 30);
  // The finger is still down from the sideways drag, so x stays at 700 while y runs to -10940.
  // That is far more than the pitch limit of 89 degrees needs.
  for (int i = 0; i < 200; ++i) {
    w.world.input().QueueMove({700, 1000.0f - 60 * static_cast<float>(i)});  // far down, for a long time
    w.Step();
  }
  w.world.input().QueueRelease({700, 0});
  w.Step();
  float pitch = ReadYawPitch(orbit).y;
  EXPECT_LE(pitch, 89.001f);
  EXPECT_GE(pitch, -89.001f);

  // A brisk swipe in the close-up: 85 pixels a frame, every frame turns the same way.
  ui->SwitchToDetailedPlanetView("Earth");
  w.Step(2);
  Transform& main = Obj("Main Camera")->transform();
  w.world.input().QueuePress({0, 1000});
  w.Step();
  for (int i = 1; i <= 12; ++i) {
    float before = main.eulerAngles().y;
    w.world.input().QueueMove({85.0f * i, 1000});
    w.Step();
    if (i > 1) {
      // Adding 180 before a wrap into 0 to 360 and taking it off again gives a signed step: 358 to
      // 3 counts as +5, and 3 to 358 as -5. The first move only sets the drag going and is not
      // judged.
      EXPECT_GT(math::WrapDegrees(main.eulerAngles().y - before + 180) - 180, 0) << "frame " << i;
    }
  }
}

}  // namespace
}  // namespace gemar::testing
