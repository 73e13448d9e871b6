// The gem's printed buttons: vButton's press steps and pauses, vbtn's orb and
// portal, vb_anim's flock and the tracker's stock reaction under it, the
// broadcast that reaches a whole subtree, and the gem_button trace.
#include <gtest/gtest.h>

#include "ar/v_button.h"
#include "ar/vb_anim.h"
#include "ar/vbtn.h"
#include "platform/audio/audio_source.h"
#include "platform/render/renderer.h"
#include "tests/ar/marker_rig.h"
#include "tests/support/probe.h"

namespace gemar::testing {
namespace {

// The tests compare the plane's colour with these by exact equality, so they must stay the very
// values the plane shows while pressed and at rest.
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

// Receives the stock reaction's broadcasts.
class Catcher : public Behaviour {
 public:
  int presses = 0, releases = 0;
  void HandleVirtualButtonPressed() { ++presses; }
  void HandleVirtualButtonReleased() { ++releases; }
  // The stock reaction's broadcast reaches these methods through the names registered here. No
  // test calls them directly, so a changed string would leave the counters at 0.
  static void Bind(TypeBuilder<Catcher>& t) {
    t.Base<Behaviour>()
        .Op("HandleVirtualButtonPressed", &Catcher::HandleVirtualButtonPressed)
        .Op("HandleVirtualButtonReleased", &Catcher::HandleVirtualButtonReleased);
  }
};

// Holds what RegisterAll adds plus the three test types. The lambda runs once, on the first call,
// and its registry is never deleted, so the returned reference stays valid for each TestWorld
// built on it.
const TypeRegistry& ButtonRegistry() {
  static const TypeRegistry* registry = [] {
    auto* r = new TypeRegistry();
    RegisterAll(*r);
    r->Add<Probe>("Probe");
    r->Add<Echo>("Echo");
    r->Add<Catcher>("Catcher");
    return r;
  }();
  return *registry;
}

// A failed load is recorded as a test failure with its error text, but the function still returns
// the empty clip and the test runs on.
ClipRef Chime() {
  std::string error;
  ClipRef clip = AudioClip::Load(std::string(GEMAR_SOURCE_DIR) + "/assets/audio/gem_chime.wav", "audio/gem_chime.wav", error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

// The object and the button share one name: Report addresses the button by it, and the trace shows
// it as the last part of the object's path.
VirtualButton* MakeButton(TestWorld& w, GameObject* parent, const std::string& name) {
  auto* vb = w.Add<VirtualButton>(w.Make(name, parent));
  vb->buttonName = name;
  return vb;
}

// The queued report is handled during the step, so expectations can follow directly. That step
// also moves time on by a frame, which counts towards a running pause.
void Report(TestWorld& w, const std::string& button, bool pressed) {
  w.world.tracker().Queue(VirtualButtonReport{"", button, pressed});
  w.Step();
}

// A marker with buttons A and B, a vButton on it and every reference it can have.
struct Rig {
  // Leaves the four references of v unset, though the objects for them exist, so a test can look
  // at an object that v was not given. The marker still has to be activated, after the fields are
  // set.
  explicit Rig(TestWorld& w) : w(w) {
    marker = MakeMarker(w);
    a = MakeButton(w, marker, "A");
    b = MakeButton(w, marker, "B");
    plane = w.Make("Plane");
    w.Add<MeshRenderer>(plane);
    pointer = w.Make("Pointer");
    receiver = w.Make("Receiver");
    w.Add<Probe>(receiver);
    sound = w.Add<AudioSource>(w.Make("Sound"));
    sound->clip = Chime();
    v = w.Add<vButton>(marker);
    v->message = "Ping";
    // In seconds. The waits of 0.5, 1.5 and 2.1 s in the tests below are measured against this
    // value.
    v->delayCycle = 2;
  }
  // The tests call this before Activate, so vButton starts with its references in place.
  void SetAll() {
    v->plane = plane;
    v->pointer = pointer;
    v->receiver = receiver;
    v->pressed = sound;
  }
  // Reads the plane object itself and not v->plane, so it also works in cases where v has no
  // plane.
  Color PlaneColor() const { return plane->GetComponent<MeshRenderer>()->material.color; }
  TestWorld& w;
  GameObject *marker, *plane, *pointer, *receiver;
  VirtualButton *a, *b;
  AudioSource* sound;
  vButton* v;
};

TEST(vButton, PressStepsRunInOrderAndUnsetReferencesSkipTheirStep) {
  // All references set, then each one missing in turn, then none.
  struct Case {
    bool receiver, sound, plane, pointer;
  } cases[] = {{true, true, true, true},   {false, true, true, true}, {true, false, true, true},
               {true, true, false, true},  {true, true, true, false}, {false, false, false, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.receiver << c.sound << c.plane << c.pointer);
    // The probe's journal is static and outlives each world. Without the reset, the Ping of an
    // earlier case would be counted again in the next.
    Probe::Reset();
    TestWorld w(ButtonRegistry());
    Rig r(w);
    if (c.receiver) r.v->receiver = r.receiver;
    if (c.sound) r.v->pressed = r.sound;
    if (c.plane) r.v->plane = r.plane;
    if (c.pointer) r.v->pointer = r.pointer;
    // The listeners run last: every earlier step has happened when they do.
    std::string seen;
    r.v->ButtonPress.AddListener([&] {
      // If the listeners never run, seen stays empty and the comparison below fails too.
      seen = fmt::format("ping={} sound={} green={} pointer={}", std::ranges::count(Probe::StepsOf("Receiver"), std::string("Ping")), w.Count("sound"),
                         r.PlaneColor() == kGreen, r.pointer->activeSelf());
    });
    Activate(w, r.marker);
    Report(w, "A", true);
    // With only the receiver missing, the text is "ping=0 sound=1 green=true pointer=false": the
    // pointer is hidden by the press, so its flag is the reverse of c.pointer.
    EXPECT_EQ(fmt::format("ping={} sound={} green={} pointer={}", c.receiver ? 1 : 0, c.sound ? 1 : 0, c.plane,
                          !c.pointer),
              seen);
    EXPECT_EQ(c.pointer, !r.a->enabled()) << "only a pointer pauses the button";
    Report(w, "A", false);
    // With plane and pointer set, the press turns the plane green and disables the button, so the
    // release goes unheard and green stays. Without a pointer the release is heard and turns it
    // white; without a plane it was never green.
    EXPECT_EQ(c.plane && c.pointer ? kGreen : kWhite, r.PlaneColor()) << "a paused button hears no release";
  }
}

TEST(vButton, OnePausedButtonLeavesTheOtherWorkingAndComesBackReleased) {
  TestWorld w(ButtonRegistry());
  Rig r(w);
  r.SetAll();
  int presses = 0;
  r.v->ButtonPress.AddListener([&] { ++presses; });
  Activate(w, r.marker);
  Report(w, "A", true);
  EXPECT_FALSE(r.pointer->activeSelf());
  // Puts B's press half a second after A's, so that the two pauses end at different times.
  w.Wait(0.5f);
  Report(w, "A", false);  // unheard: A is resting
  Report(w, "A", true);
  EXPECT_EQ(1, presses);
  Report(w, "B", true);
  EXPECT_EQ(2, presses) << "B is not paused by A's rest";
  EXPECT_FALSE(r.b->enabled()) << "its own press pauses it";
  // A has now rested 0.5 + 1.5 s plus the frames of the reports in between, which is past its 2 s.
  // B has rested about 1.5 s.
  w.Wait(1.5f);  // A's 2 s are over, B's not yet
  EXPECT_TRUE(r.a->enabled());
  // The pressed state has to be cleared when the pause ends, because A's release was not heard. If
  // it stayed set, the next press report would be no change and the count would not reach 3.
  EXPECT_FALSE(r.a->pressed()) << "back released";
  EXPECT_FALSE(r.b->enabled());
  // Both buttons share the one plane: the end of A's pause turns it white while B is still
  // resting.
  EXPECT_EQ(kWhite, r.PlaneColor());
  Report(w, "A", true);
  EXPECT_EQ(3, presses);
  Report(w, "B", true);
  EXPECT_EQ(3, presses) << "B still rests";
}

TEST(vButton, AReleaseDuringThePauseDoesNotLeaveThePlaneGreen) {
  TestWorld w(ButtonRegistry());
  Rig r(w);
  r.SetAll();
  Activate(w, r.marker);
  Report(w, "A", true);
  // This release falls inside the pause and is dropped, and no other follows. The end of the pause
  // has to restore the colour by itself.
  Report(w, "A", false);
  EXPECT_EQ(kGreen, r.PlaneColor());
  w.Wait(2.1f);
  EXPECT_EQ(kWhite, r.PlaneColor());
  EXPECT_TRUE(r.pointer->activeSelf());
}

TEST(vButton, DeactivationEndsThePause) {
  TestWorld w(ButtonRegistry());
  Rig r(w);
  r.SetAll();
  Activate(w, r.marker);
  Report(w, "A", true);
  ASSERT_FALSE(r.a->enabled());
  // The checks that follow run without a step in between, so the deactivation itself must enable
  // the button, show the pointer and reset the colour, not a later frame.
  r.marker->SetActive(false);
  EXPECT_TRUE(r.a->enabled());
  EXPECT_TRUE(r.pointer->activeSelf());
  EXPECT_EQ(kWhite, r.PlaneColor());
  r.marker->SetActive(true);
  w.Step();
  Report(w, "A", true);
  EXPECT_FALSE(r.a->enabled()) << "presses pause it again";
}

TEST(vButton, AMessageNobodyHasIsLoggedAndThePressGoesOn) {
  TestWorld w(ButtonRegistry());
  Rig r(w);
  r.SetAll();
  r.v->message = "Nope";
  Activate(w, r.marker);
  Report(w, "A", true);
  // The missing receiver is only logged; the sound and the colour below show that the rest of the
  // press still takes place.
  EXPECT_THAT(w.Logs(), ::testing::Contains(::testing::HasSubstr("SendMessage Nope has no receiver!")));
  EXPECT_EQ(1, w.Count("sound"));
  EXPECT_EQ(kGreen, r.PlaneColor());
}

TEST(vButton, ANegativeDelaySkipsThePauseWithOneLogLine) {
  TestWorld w(ButtonRegistry());
  Rig r(w);
  r.SetAll();
  // The press itself is handled as usual. Only the pause is left out, so the button stays enabled
  // and the pointer stays visible.
  r.v->delayCycle = -1;
  Activate(w, r.marker);
  Report(w, "A", true);
  EXPECT_TRUE(r.a->enabled());
  EXPECT_TRUE(r.pointer->activeSelf());
  // Searches for the field name alone, so the rest of the log text may change, but a second line
  // that names it would fail.
  EXPECT_EQ(1, std::ranges::count_if(w.Logs(), [](auto& l) { return l.find("delayCycle") != std::string::npos; }));
}

TEST(vbtn, TheOrbBecomesAPortalWhileTheButtonIsHeld) {
  TestWorld w(ButtonRegistry());
  GameObject* marker = MakeMarker(w);
  VirtualButton* vb = MakeButton(w, marker, "Middle");
  GameObject* orb = w.Make("Orb");
  GameObject* portal = w.Make("Portal");
  auto* sound = w.Add<AudioSource>(w.Make("Sound"));
  sound->clip = Chime();
  auto* v = w.Add<vbtn>(marker);
  v->orb = orb;
  v->portal = portal;
  v->vb = vb;
  v->pressed = sound;
  Activate(w, marker);
  EXPECT_TRUE(orb->activeSelf());
  EXPECT_FALSE(portal->activeSelf());
  EXPECT_EQ(1, w.Count("sound")) << "once, when it starts";
  // Two full rounds, since a swap that worked only once would pass a single press and release. Orb
  // and portal must be opposites after each report.
  for (bool held : {true, false, true, false}) {
    Report(w, "Middle", held);
    EXPECT_EQ(!held, orb->activeSelf());
    EXPECT_EQ(held, portal->activeSelf());
  }
  EXPECT_EQ(1, w.Count("sound")) << "not on presses";
}

TEST(vb_anim, TheStockReactionBroadcastsButNeverCallsTheFlockOperations) {
  TestWorld w(ButtonRegistry());
  GameObject* marker = MakeMarker(w);
  VirtualButton* vb = MakeButton(w, marker, "Left");
  auto* pad = w.Add<MeshRenderer>(&vb->gameObject());
  pad->material.color = Color(0.2f, 0.2f, 0.8f, 1);
  // Sits on a child of the button, so it hears the message only if the broadcast goes down into
  // the subtree.
  auto* catcher = w.Add<Catcher>(w.Make("Deep", &vb->gameObject()));
  GameObject* flock = w.Make("Flock");
  auto* anim = w.Add<vb_anim>(marker);
  anim->MFlock = flock;
  // The release broadcast waits this long, while the material changes back at once. The count is
  // therefore 0 right after the release and 1 after a further 0.55 s.
  anim->releaseDelay = 0.5f;
  Activate(w, marker);
  EXPECT_FALSE(flock->activeSelf());

  Report(w, "Left", true);
  EXPECT_EQ(1, catcher->presses);
  EXPECT_EQ(anim->pressedMaterial.color, pad->material.color) << "the pressed look";
  EXPECT_FALSE(flock->activeSelf()) << "the stock reaction does not call OnButtonPressed";
  // This line comes from the stock reaction, although it carries the operation's name: the flock
  // above is still inactive.
  EXPECT_THAT(w.Logs(), ::testing::Contains("OnButtonPressed: Left"));

  Report(w, "Left", false);
  EXPECT_EQ(Color(0.2f, 0.2f, 0.8f, 1), pad->material.color) << "the default look again";
  EXPECT_EQ(0, catcher->releases) << "after the delay";
  w.Wait(0.55f);
  EXPECT_EQ(1, catcher->releases);

  // Called directly, since the reports above did not get here. The press shows the flock and the
  // release does not hide it again.
  anim->OnButtonPressed(&vb->gameObject());
  EXPECT_TRUE(flock->activeSelf());
  anim->OnButtonReleased(&vb->gameObject());
  EXPECT_TRUE(flock->activeSelf()) << "the flock stays";
  auto logs = w.Logs();
  // The log lines are compared whole, so the number of exclamation marks, 39 here and 37 below,
  // has to match exactly.
  EXPECT_THAT(logs, ::testing::Contains("pressed" + std::string(39, '!')));
  EXPECT_THAT(logs, ::testing::Contains("released" + std::string(37, '!')));
}

TEST(VirtualButton, EveryChangeHandedToHandlersIsTraced) {
  TestWorld w(ButtonRegistry());
  GameObject* marker = MakeMarker(w);
  MakeButton(w, marker, "Left");
  Activate(w, marker);
  // Three reports give two trace entries, because the second "true" repeats the state the button
  // already has.
  for (bool p : {true, true, false}) Report(w, "Left", p);
  EXPECT_EQ((std::vector<std::string>{"true", "false"}), w.Texts("gem_button", "pressed"));
  EXPECT_EQ((std::vector<std::string>{"ImageTarget/Left", "ImageTarget/Left"}), w.Texts("gem_button", "object"));
}

TEST(BroadcastMessage, ReachesTheObjectAndEveryDescendantAndNoneIsNoError) {
  Probe::Reset();
  TestWorld w(ButtonRegistry());
  GameObject* root = w.Make("Root");
  w.Add<Probe>(root);
  GameObject* child = w.Make("Child", root);
  w.Add<Echo>(child);
  GameObject* hidden = w.Make("Hidden", child);
  w.Add<Probe>(hidden);
  // An inactive object below the root still gets the message, unlike "Outside", which is active
  // but not in the subtree.
  hidden->SetActive(false);
  w.Add<Probe>(w.Make("Outside"));
  w.Step();
  root->BroadcastMessage("Ping");
  EXPECT_EQ(1, std::ranges::count(Probe::StepsOf("Root"), std::string("Ping")));
  EXPECT_THAT(Probe::Journal(), ::testing::Contains("Child.EchoPing"));
  EXPECT_THAT(Probe::StepsOf("Hidden"), ::testing::Contains("Ping"));
  EXPECT_THAT(Probe::StepsOf("Outside"), ::testing::Not(::testing::Contains("Ping")));
  size_t logs = w.Logs().size();
  root->BroadcastMessage("NobodyHasThis");
  // A broadcast without a receiver adds no log line, whereas the unanswered SendMessage in the
  // vButton test does.
  EXPECT_EQ(logs, w.Logs().size());
  // Leaves the static journal empty for whichever test runs next.
  Probe::Reset();
}

}  // namespace
}  // namespace gemar::testing
