// The frame order and the lifecycle of components: what each behaviour hears,
// in which frame and in which order, from creation to destruction.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ar/tracker.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "tests/support/probe.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// A world that reads its scenes from the engine fixture's own assets folder. The tests that load a
// scene by name need it.
WorldOptions EngineFixture() {
  WorldOptions o = RepoOptions("tests/fixtures/engine");
  o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/engine/assets";
  return o;
}

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { Probe::Reset(); }
  void TearDown() override { Probe::Reset(); }
  TestWorld t{ProbeRegistry()};
};

// The step is taken by value so that the routine holds its own copy. A reference to the caller's
// temporary would be dead by the time the routine resumes in the next frame.
Routine NoteAfterFrame(Probe* p, std::string step) {
  co_await NextFrame{};
  p->Note(step);
}

TEST_F(Lifecycle, OneFrameRunsItsPhasesInOrder) {
  GameObject* obj = t.Make("P");
  Probe* p = t.Add<Probe>(obj);
  auto* target = t.Add<ImageTarget>(obj);
  // The marker, the click and the phase hooks all write their notes through the same Probe, which
  // puts them into one sequence with its own steps.
  target->Subscribe(p, [p](TrackingStatus) { p->Note("Marker"); });
  GameObject* canvas = t.Make("Canvas");
  t.Add<Canvas>(canvas);
  GameObject* btnObj = t.Make("Button", canvas);
  t.Add<Image>(btnObj);
  t.Add<Button>(btnObj)->onClick.AddListener([p] { p->Note("Click"); });
  t.world.AddPhaseHook(Phase::FixedStep, [p] { p->Note("FixedHook"); });
  t.world.AddPhaseHook(Phase::Animators, [p] { p->Note("Animators"); });
  t.world.AddPhaseHook(Phase::Render, [p] { p->Note("Render"); });
  EXPECT_EQ("Awake OnEnable", Joined(Probe::StepsOf("P")));

  // Everything asked for in the first frame shows in the second one.
  p->on["Update"] = [&](Probe& self) {
    // The hook runs in the first frame only, so each request is made once.
    self.on.erase("Update");
    self.Invoke("Ping", 0);
    self.StartCoroutine(NoteAfterFrame(&self, "Resumed"));
    // The centre is used without a check, so the button must already have a place on the screen
    // when the first Update runs.
    Vec2 centre = *t.world.ui().ScreenCenterOf(*btnObj);
    // A press and a release on the same spot, queued together, make one click in the next frame.
    t.world.input().QueuePress(centre);
    t.world.input().QueueRelease(centre);
    t.world.tracker().Queue({"P", TrackingStatus::Tracked, false, {}, {}});
  };
  Probe::Journal().clear();
  t.Step(1, 0.02f);
  EXPECT_EQ("Start FixedUpdate FixedHook Update Animators LateUpdate Render OnGUI", Joined(Probe::StepsOf("P")));

  // Destroy asked for in Update: the object runs to the end of the frame, then goes.
  Probe::Journal().clear();
  // The object is about to be destroyed, and the handle can still be asked afterwards whether it
  // is there.
  Handle<Probe> handle(p);
  p->on["Update"] = [&](Probe& self) { t.world.Destroy(&self.gameObject()); };
  t.Step(1, 0.02f);
  // After the fixed step come the input, the tracker and Update, then the delayed calls, the
  // waiting routines and the animators. LateUpdate, Render and OnGUI follow, and the destruction
  // asked for in Update comes last.
  EXPECT_EQ(
      "FixedUpdate FixedHook Click Marker Update Ping Resumed Animators LateUpdate Render OnGUI OnDisable OnDestroy",
      Joined(Probe::StepsOf("P")));
  EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, StartComesOnceBeforeTheFirstStepAndOnlyWhileEnabled) {
  GameObject* obj = t.Make("P");
  Probe* p = t.Add<Probe>(obj);
  p->SetEnabled(false);
  t.Step(3, 0.02f);
  // A behaviour disabled before its first frame gets neither Start nor the frame steps; Start
  // stays owed and comes once it is enabled.
  EXPECT_EQ("Awake OnEnable OnDisable", Joined(Probe::StepsOf("P")));

  Probe::Journal().clear();
  p->SetEnabled(true);
  t.Step(2, 0.02f);
  EXPECT_EQ("OnEnable Start FixedUpdate Update LateUpdate OnGUI FixedUpdate Update LateUpdate OnGUI",
            Joined(Probe::StepsOf("P")));

  // Off and on again: no second Start.
  Probe::Journal().clear();
  p->SetEnabled(false);
  p->SetEnabled(true);
  t.Step(1, 0.02f);
  EXPECT_EQ("OnDisable OnEnable FixedUpdate Update LateUpdate OnGUI", Joined(Probe::StepsOf("P")));
}

TEST_F(Lifecycle, EnabledDuringAFrameStartsBeforeItsFirstFixedStep) {
  Probe* p = t.Add<Probe>(t.Make("P"));
  p->SetEnabled(false);
  t.Step(1, 0.01f);  // no fixed step yet: 0.01 of 0.02 s
  Probe::Journal().clear();
  p->SetEnabled(true);
  // The two frames add up to one fixed step of 0.02 s. The step falls into the frame in which the
  // behaviour first starts, and Start must still come before it.
  t.Step(1, 0.01f);
  EXPECT_EQ("OnEnable Start FixedUpdate Update LateUpdate OnGUI", Joined(Probe::StepsOf("P")));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
  GameObject* obj = t.Make("P");
  // The object is inactive before the Probe is added, which holds back even Awake.
  obj->SetActive(false);
  Probe* p = t.Add<Probe>(obj);
  GameObject* child = t.Make("C", obj);
  t.Add<Probe>(child);
  t.Step(2);
  EXPECT_TRUE(Probe::Journal().empty());

  obj->SetActive(true);
  // Waking happens inside SetActive, before another frame runs, and reaches the child as well.
  EXPECT_EQ("Awake OnEnable", Joined(Probe::StepsOf("P")));
  EXPECT_EQ("Awake OnEnable", Joined(Probe::StepsOf("C")));
  t.Step(1, 0.02f);
  obj->SetActive(false);
  obj->SetActive(true);
  // The second activation brings only OnEnable: Awake and Start are not repeated.
  EXPECT_EQ("Awake OnEnable Start FixedUpdate Update LateUpdate OnGUI OnDisable OnEnable", Joined(Probe::StepsOf("P")));
  EXPECT_TRUE(p->started());
}

TEST_F(Lifecycle, DisabledComponentGetsAwakeButNotOnEnable) {
  GameObject* obj = t.Make("P");
  obj->SetActive(false);
  Probe* p = t.Add<Probe>(obj);
  p->SetEnabled(false);
  obj->SetActive(true);
  t.Step(2);
  // Awake depends on the object being active, OnEnable and Start on the component being enabled
  // too.
  EXPECT_EQ("Awake", Joined(Probe::StepsOf("P")));
  EXPECT_FALSE(p->started());
}

TEST_F(Lifecycle, DeactivationStopsRoutinesButDisablingTheBehaviourDoesNot) {
  GameObject* obj = t.Make("P");
  Probe* p = t.Add<Probe>(obj);
  p->StartCoroutine(p->Ticks(), "Ticks");
  t.Step(2);
  auto ticks = [] { return std::count(Probe::Journal().begin(), Probe::Journal().end(), "P.Tick"); };
  // One tick when the routine starts and one for each of the two frames.
  EXPECT_EQ(3, ticks());

  p->SetEnabled(false);
  t.Step(2);
  EXPECT_EQ(5, ticks()) << "a disabled behaviour keeps its routines";

  p->SetEnabled(true);
  obj->SetActive(false);
  // The object is inactive for two frames and active for two more. The count stays at 5 through
  // both, so activation does not bring the routine back.
  t.Step(2);
  obj->SetActive(true);
  t.Step(2);
  EXPECT_EQ(5, ticks()) << "deactivation ends the routines for good";
  EXPECT_EQ(0u, t.world.scheduler().RunningCount(*p));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesItsActiveDescendants) {
  GameObject* root = t.Make("Root");
  GameObject* a = t.Make("A", root);
  GameObject* b = t.Make("B", a);
  t.Add<Probe>(a);
  Probe* pb = t.Add<Probe>(b);
  pb->StartCoroutine(pb->Ticks());
  b->SetActive(false);
  // The routine is started and ended before the parent goes, so B is deactivated through its
  // parent after having been switched off and on by itself.
  b->SetActive(true);  // B's routine already ended here
  Probe::Journal().clear();
  root->SetActive(false);
  EXPECT_EQ("OnDisable", Joined(Probe::StepsOf("A")));
  // B hears OnDisable although only the root was switched off. Its own flag stays on, so
  // activeSelf and activeInHierarchy part ways here.
  EXPECT_EQ("OnDisable", Joined(Probe::StepsOf("B")));
  EXPECT_FALSE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
}

TEST_F(Lifecycle, DestroyCallsOnDisableThenOnDestroyAndEndsTheHandles) {
  struct Case {
    const char* how;
    bool immediate;
    float delay;
    int framesUntilGone;  // frames stepped after the call before the handle reads null
  } cases[] = {
      {"DestroyImmediate", true, 0, 0},
      {"Destroy", false, 0, 1},
      {"Destroy after 0.5 s", false, 0.5f, 2},  // frames of 0.25 s: due in the second one
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.how);
    Probe::Reset();
    TestWorld w(ProbeRegistry());
    GameObject* obj = w.Make("P");
    GameObject* child = w.Make("C", obj);
    Handle<Probe> p(w.Add<Probe>(obj));
    Handle<Probe> kid(w.Add<Probe>(child));
    Handle<GameObject> objHandle(obj);
    // One frame lets the Probes start and brings the time to 0.25, so the delayed case is due at
    // 0.75, in the second frame after the call.
    w.Step(1, 0.25f);
    Probe::Journal().clear();
    if (c.immediate) w.world.DestroyImmediate(obj);
    else w.world.Destroy(obj, c.delay);
    for (int i = 0; i < c.framesUntilGone; ++i) {
      // The parent, its child and their components all stay until the frame in which the
      // destruction falls due.
      EXPECT_TRUE(p && kid && objHandle) << "still there before frame " << i + 1;
      w.Step(1, 0.25f);
    }
    EXPECT_FALSE(p);
    EXPECT_FALSE(kid);
    EXPECT_FALSE(objHandle);
    auto steps = Probe::StepsOf("P");
    ASSERT_GE(steps.size(), 2u);
    // Only the last two steps are compared, because the number of frame steps before them differs
    // from case to case.
    EXPECT_EQ("OnDisable", steps[steps.size() - 2]);
    EXPECT_EQ("OnDestroy", steps.back());
    EXPECT_EQ("OnDestroy", Probe::StepsOf("C").back());
    EXPECT_EQ(nullptr, w.world.Find("P"));
    // With true the search takes in inactive objects too, so the Probes are gone and not merely
    // switched off.
    EXPECT_TRUE(w.world.FindObjectsOfType<Probe>(true).empty());
    w.Step(2, 0.25f);  // nothing of it runs any more
    EXPECT_EQ("OnDestroy", Probe::StepsOf("P").back());
  }
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
  GameObject* obj = t.Make("P");
  Handle<Probe> p(t.Add<Probe>(obj));
  t.Step(1, 0.02f);
  Probe::Journal().clear();
  t.world.Destroy(p.get());
  // Destroy only marks the component: it still hears the whole next frame and goes at its end.
  EXPECT_TRUE(p);
  t.Step(1, 0.02f);
  EXPECT_FALSE(p);
  EXPECT_EQ("FixedUpdate Update LateUpdate OnGUI OnDisable OnDestroy", Joined(Probe::StepsOf("P")));
  EXPECT_EQ(nullptr, obj->GetComponent<Probe>());
  EXPECT_TRUE(obj->alive());
}

// Removals over many frames (whole objects and single components, the oldest
// and the newest) leave the survivors hearing the app's pause in the order
// they came, each once, and every list the frame walks still whole.
TEST_F(Lifecycle, SurvivorsOfManyRemovalsKeepTheirOrder) {
  std::vector<GameObject*> objs;
  for (int i = 0; i < 12; ++i) {
    GameObject* o = t.Make("P" + std::to_string(i));
    // Two Probes on each object, so that a removal can take one of them and leave the other in its
    // place.
    t.Add<Probe>(o);
    t.Add<Probe>(o);
    objs.push_back(o);
  }
  t.Step(1, 0.02f);
  struct Removal {
    int object;
    bool wholeObject;  // else its second Probe only
  } removals[] = {{0, true}, {11, true}, {3, false}, {4, true}, {5, false}, {1, true}, {6, true}, {8, false}};
  for (const Removal& r : removals) {
    GameObject* o = objs[static_cast<size_t>(r.object)];
    if (r.wholeObject) t.world.Destroy(o);
    else t.world.Destroy(o->components().back().get());
    // Each removal gets its own frame, so the lists are closed up eight times, at the front, at
    // the back and in between.
    t.Step(1, 0.02f);
  }
  GameObject* late = t.Make("P12");  // comes after the removals, goes last
  t.Add<Probe>(late);
  t.Step(1, 0.02f);
  Probe::Journal().clear();
  t.world.SetPaused(true);
  // Objects 0, 1, 4, 6 and 11 are gone and 3, 5 and 8 have one Probe left. With P12 that makes 12
  // entries: two each for 2, 7, 9 and 10, one each for 3, 5, 8 and 12.
  EXPECT_EQ("P2.Pause P2.Pause P3.Pause P5.Pause P7.Pause P7.Pause P8.Pause P9.Pause P9.Pause P10.Pause "
            "P10.Pause P12.Pause",
            Joined(Probe::Journal()));
  Probe::Journal().clear();
  t.Step(1, 0.02f);
  // The pause message does not stop the frame steps of a world that is stepped by hand: 12 Probes
  // with 4 steps each give 48 entries.
  EXPECT_EQ(12u * 4, Probe::Journal().size()) << "each survivor steps once a frame: fixed, update, late, gui";
}

// The scene's object list closes over what went at the end of each frame
// and keeps the order of what stays, however the removals fall.
TEST_F(Lifecycle, ObjectListKeepsItsOrderThroughRemovals) {
  for (int i = 0; i < 8; ++i) {
    GameObject* o = t.Make("P" + std::to_string(i));
    // The child is made right after P3, so the list holds it there: the order is that of creation.
    if (i == 3) t.Make("C3", o);
  }
  auto names = [&] {
    std::string out;
    for (auto& o : t.world.objects()) out += (out.empty() ? "" : " ") + o->name;
    return out;
  };
  ASSERT_EQ("P0 P1 P2 P3 C3 P4 P5 P6 P7", names());
  struct Frame {
    const char* what;
    std::vector<std::string> destroy;  // in this order, in one frame
    std::vector<std::string> make;     // made in the same frame, before the removals
    const char* after;
  } frames[] = {
      {"the first", {"P0"}, {}, "P1 P2 P3 C3 P4 P5 P6 P7"},
      {"the last and two between, out of order", {"P7", "P2", "P5"}, {}, "P1 P3 C3 P4 P6"},
      {"a child alone", {"C3"}, {}, "P1 P3 P4 P6"},
      {"one made and one gone together", {"P1"}, {"N0"}, "P3 P4 P6 N0"},
      {"one made and gone in the same frame", {"N1"}, {"N1"}, "P3 P4 P6 N0"},
      {"all that is left", {"P3", "P4", "P6", "N0"}, {}, ""},
      {"a fresh start", {}, {"N2", "N3"}, "N2 N3"},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    // Objects are made first, so one frame can also destroy what it has just made, as the row with
    // N1 does; N1 never shows in the names after the frame.
    for (const std::string& n : f.make) t.Make(n);
    // The child is looked up by its path from the root, P3/C3, the others by their plain names.
    for (const std::string& n : f.destroy) t.world.Destroy(t.world.Find(n.front() == 'C' ? "P3/" + n : n));
    t.Step();
    EXPECT_EQ(f.after, names());
  }
}

TEST_F(Lifecycle, InactiveObjectIsDestroyedWithoutOnDisable) {
  GameObject* obj = t.Make("P");
  t.Add<Probe>(obj);
  obj->SetActive(false);
  // OnDisable was already sent by the deactivation and is cleared away here, so a second one from
  // the destruction would show.
  Probe::Journal().clear();
  t.world.DestroyImmediate(obj);
  EXPECT_EQ("OnDestroy", Joined(Probe::StepsOf("P")));
}

TEST_F(Lifecycle, NeverAwokenComponentHearsNothingWhenDestroyed) {
  GameObject* obj = t.Make("P");
  obj->SetActive(false);
  t.Add<Probe>(obj);
  t.world.DestroyImmediate(obj);
  t.Step();
  // Awake opens a component's life: one that never had it gets no OnDestroy either.
  EXPECT_TRUE(Probe::Journal().empty());
}

TEST_F(Lifecycle, OnDestroyMayDestroyOthersAndTheyGoInTheSameFrame) {
  GameObject* a = t.Make("A");
  GameObject* b = t.Make("B");
  // The second destruction is asked for while the first is being carried out at the end of the
  // frame. It is taken up in the same round, so one Step is enough.
  t.Add<Probe>(a)->on["OnDestroy"] = [&](Probe&) { t.world.Destroy(b); };
  Handle<Probe> pb(t.Add<Probe>(b));
  t.world.Destroy(a);
  t.Step();
  EXPECT_FALSE(pb);
}

TEST_F(Lifecycle, LoadedSceneWakesEverythingBeforeAnyStart) {
  TestWorld w(ProbeRegistry(), EngineFixture());
  // A's Awake switches on "Late", which comes later in the scene and starts inactive.
  Probe::Hooks()["A.Awake"] = [&](Probe& p) { p.world().Find("Late", true)->SetActive(true); };
  std::string error;
  // The build list must be read before LoadScene can find a scene by its name.
  ASSERT_TRUE(w.world.scenes().ReadBuildList(error)) << error;
  // LoadScene only asks for the scene; the Step after it loads the scene and runs its first frame.
  w.world.scenes().LoadScene("Order");
  w.Step(1, 0.02f);
  EXPECT_EQ("Order", w.ActiveScene());

  auto& j = Probe::Journal();
  auto firstStart = std::find_if(j.begin(), j.end(), [](auto& s) { return s.ends_with(".Start"); });
  ASSERT_NE(j.end(), firstStart);
  // All waking, including that of the object switched on midway, must be over before the first
  // Start, so a Start may rely on the other objects having had their Awake.
  for (auto it = firstStart; it != j.end(); ++it)
    EXPECT_FALSE(it->ends_with(".Awake") || it->ends_with(".OnEnable")) << *it << " after the first Start";
  EXPECT_EQ("Awake OnEnable Start FixedUpdate Update LateUpdate OnGUI", Joined(Probe::StepsOf("A")));
  // Off hears what a disabled component on an active object hears, Awake alone. Hidden hears
  // nothing at all, as on an inactive object.
  EXPECT_EQ("Awake", Joined(Probe::StepsOf("Off")));
  EXPECT_EQ("", Joined(Probe::StepsOf("Hidden")));
  EXPECT_EQ("Awake OnEnable Start FixedUpdate Update LateUpdate OnGUI", Joined(Probe::StepsOf("Kid")));
  EXPECT_EQ("Awake OnEnable Start FixedUpdate Update LateUpdate OnGUI", Joined(Probe::StepsOf("Late")))
      << "switched on by another Awake: woken once";
}

TEST_F(Lifecycle, SceneChangeDestroysTheOldSceneFirst) {
  TestWorld w(ProbeRegistry(), EngineFixture());
  ASSERT_TRUE(w.Load("First"));
  w.Step(1, 0.02f);
  Probe::Journal().clear();
  // The scene is named by a path here and by its bare name in the next test; both forms find it.
  w.world.scenes().LoadScene("Scenes/Load/Second");
  w.Step(1, 0.02f);
  // The old scene has gone completely before the new one wakes, and the new scene runs its whole
  // first frame within the same Step.
  EXPECT_EQ(
      (std::vector<std::string>{"FirstThing.OnDisable", "FirstThing.OnDestroy", "SecondThing.Awake",
                                "SecondThing.OnEnable", "SecondThing.Start", "SecondThing.FixedUpdate", "SecondThing.Update",
                                "SecondThing.LateUpdate", "SecondThing.OnGUI"}),
      Probe::Journal());
}

TEST_F(Lifecycle, ObjectMadeWhileTheOldSceneGoesGoesWithIt) {
  TestWorld w(ProbeRegistry(), EngineFixture());
  ASSERT_TRUE(w.Load("First"));
  // This runs while the old scene is being taken down, so the new object must be caught by the
  // same clearing and not slip into the next scene.
  Probe::Hooks()["FirstThing.OnDestroy"] = [](Probe& p) { p.world().CreateObject("Leftover")->AddComponent<Probe>(); };
  w.world.scenes().LoadScene("Second");
  w.Step();
  EXPECT_EQ(nullptr, w.world.Find("Leftover", true));
  // It was active when made, so it wakes at once and then goes the full way out. It hears no Start
  // and no frame step.
  EXPECT_EQ("Awake OnEnable OnDisable OnDestroy", Joined(Probe::StepsOf("Leftover")));
  EXPECT_NE(nullptr, w.world.Find("SecondThing"));
}

}  // namespace
}  // namespace gemar::testing
