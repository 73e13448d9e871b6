// The instruction overlays: each class's reaction to each status, reached
// through the marker's status changes only (repeats change nothing), and the
// base found / lost step of the marker-handler variants.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "ar/toggle_activation_instructions.h"
#include "tests/ar/marker_rig.h"
#include "tests/support/wav.h"

namespace gemar::testing {
namespace {

// The objects an overlay switches, and what a report leaves on.
struct Rig {
  // The world owns these objects, so a Rig is usable only while its TestWorld lives.
  GameObject* marker;
  GameObject* instuctions;
  GameObject* textInfo;
  GameObject* button;
  GameObject* showOnPlay;
  GameObject* content;
  // Puts the four active flags into one text, so a single comparison covers them all and a failure
  // shows each. The marker's content is not included; its renderer is checked separately.
  std::string State() const {
    auto on = [](GameObject* o) { return o->activeSelf() ? "1" : "0"; };
    return std::string("instuctions=") + on(instuctions) + " text=" + on(textInfo) + " button=" + on(button) +
           " show=" + on(showOnPlay);
  }
};

// One value for each overlay class. Plain is left out of the base-step test below, which covers
// the marker-handler variants.
enum class Kind { Plain, Main, Paint, Sensation };

// Creates the same objects for each kind, wires only the fields the chosen class is given, and
// activates the marker last, so the overlay starts with its references set.
Rig Build(TestWorld& t, Kind kind) {
  Rig r;
  r.marker = MakeMarker(t);
  r.instuctions = t.Make("Hint");
  r.textInfo = t.Make("TextInfo");
  r.button = t.Make("Action");
  t.Add<Button>(r.button);
  r.showOnPlay = t.Make("Show");
  // These begin switched off and the hint begins on, so a "1" for any of the three after a report
  // is the overlay's work.
  for (GameObject* o : {r.textInfo, r.button, r.showOnPlay}) o->SetActive(false);
  r.content = MakeContent(t, "Creature", r.marker);
  GameObject* audio = t.Make("Audio");
  auto* source = t.Add<AudioSource>(audio);
  // Otherwise the source could play when it starts, and the tests count the "sound" events that a
  // find causes.
  source->playOnAwake = false;
  // The process id keeps test processes that run at the same time from writing to each other's
  // file.
  auto dir = std::filesystem::temp_directory_path() / ("gemar_overlays-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WriteWav((dir / "found.wav").string(), 0.2f);
  std::string error;
  source->clip = AudioClip::Load((dir / "found.wav").string(), "audio/found.wav", error);
  switch (kind) {
    case Kind::Plain: {
      auto* o = t.Add<ToggleActivationInstructions>(r.marker);
      o->instuctions = r.instuctions;
      o->textInfo = r.textInfo;
      o->changeBtn = r.button->GetComponent<Button>();
      o->audioSource = source;
      break;
    }
    case Kind::Main: {
      auto* o = t.Add<ToggleActivationInstructionsMain>(r.marker);
      o->instuctions = r.instuctions;
      o->showOnPlay = r.showOnPlay;
      o->audioSource = source;
      break;
    }
    case Kind::Paint: {
      auto* o = t.Add<ToggleActivationInstructionsPaint>(r.marker);
      o->instuctions = r.instuctions;
      o->showOnPlay = r.showOnPlay;
      o->audioSource = source;
      break;
    }
    case Kind::Sensation: {
      auto* o = t.Add<ToggleActivationInstructionsSensation>(r.marker);
      o->instuctions = r.instuctions;
      o->changeBtn = r.button->GetComponent<Button>();
      o->audioSource = source;
      break;
    }
  }
  Activate(t, r.marker);
  return r;
}

TEST(InstructionOverlays, ReactionPerClassAndStatus) {
  struct Case {
    Kind kind;
    const char* name;
    // Only the hint comes back with a loss in all four classes. Plain's text and button and the
    // showOnPlay of Main and Paint stay on, while Sensation switches its button off again.
    const char* seen;  // after a tracked report
    const char* lost;  // after a no-pose report that follows
    const char* lostLog;
  } cases[] = {
      {Kind::Plain, "plain", "instuctions=0 text=1 button=1 show=0", "instuctions=1 text=1 button=1 show=0", nullptr},
      {Kind::Main, "Main", "instuctions=0 text=0 button=0 show=1", "instuctions=1 text=0 button=0 show=1", nullptr},
      {Kind::Paint, "Paint", "instuctions=0 text=0 button=0 show=1", "instuctions=1 text=0 button=0 show=1",
       "lost tracking!!!!!!!!!!"},
      {Kind::Sensation, "Sensation", "instuctions=0 text=0 button=1 show=0", "instuctions=1 text=0 button=0 show=0",
       nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld t;
    Rig r = Build(t, c.kind);
    ReportTo(t, r.marker, TrackingStatus::Tracked);
    EXPECT_EQ(c.seen, r.State());
    EXPECT_EQ(1, t.Count("sound"));
    // A camera reports every frame: repeats and other seen statuses change nothing.
    r.instuctions->SetActive(true);
    // The hint was switched on by hand just before. A reaction to this report would switch it off,
    // so finding it still on proves that the repeat was dropped.
    ReportTo(t, r.marker, TrackingStatus::Tracked);
    EXPECT_TRUE(r.instuctions->activeSelf()) << "a repeated report is no change";
    r.instuctions->SetActive(false);
    ReportTo(t, r.marker, TrackingStatus::ExtendedTracked);
    EXPECT_EQ(c.seen, r.State());
    // The overlays react to each change between seen statuses, so the sound plays again here. The
    // markerFound event differs: at the default level, going from tracked to extended tracking
    // raises nothing.
    EXPECT_EQ(2, t.Count("sound")) << "extended tracking is a change, and seen";
    ReportTo(t, r.marker, TrackingStatus::NoPose);
    EXPECT_EQ(c.lost, r.State());
    // Going from no pose to limited is again a change, and limited counts as lost here. Paint
    // therefore logs its line twice, once for each of the two reports.
    ReportTo(t, r.marker, TrackingStatus::Limited);
    int lostLines = 0;
    // The null test has to come first, since a std::string must not be compared with a null
    // pointer. Each match adds 1.
    for (auto& l : t.Logs()) lostLines += c.lostLog && l == c.lostLog;
    EXPECT_EQ(c.lostLog ? 2 : 0, lostLines);
  }
}

TEST(InstructionOverlays, VariantsRunTheBaseFoundAndLostStep) {
  for (Kind kind : {Kind::Main, Kind::Paint, Kind::Sensation}) {
    TestWorld t;
    Rig r = Build(t, kind);
    auto* renderer = r.content->GetComponent<MeshRenderer>();
    // Nothing was seen before this report, yet the content must be hidden, so a first no-pose
    // report cannot be dropped as no change.
    ReportTo(t, r.marker, TrackingStatus::NoPose);
    EXPECT_FALSE(renderer->enabled()) << "the first report hides content out of view";
    ReportTo(t, r.marker, TrackingStatus::Tracked);
    EXPECT_TRUE(renderer->enabled());
    ReportTo(t, r.marker, TrackingStatus::NoPose);
    EXPECT_FALSE(renderer->enabled());
  }
}

TEST(InstructionOverlays, MainNamesItsMarkerAtStartAndMissingObjectsAreSkipped) {
  TestWorld t;
  GameObject* marker = MakeMarker(t);
  // This name differs from the object's name. The start line logs "gem", while the reports below
  // address the object as "ImageTarget".
  marker->GetComponent<ImageTarget>()->marker = "gem";
  t.Add<ToggleActivationInstructionsMain>(marker);  // no instuctions set
  Activate(t, marker);
  auto logs = t.Logs();
  // Checked before any report is sent, so the line comes from the start and not from a find,
  // whatever its wording.
  EXPECT_EQ(1, std::count(logs.begin(), logs.end(), "Trackable gem found"));
  t.Marker(TrackingStatus::Tracked, "ImageTarget");
  t.Marker(TrackingStatus::NoPose, "ImageTarget");
  int skipped = 0;
  // Reads the trace and not Logs(), because the level is a field of the event. All three of the
  // overlay's references are unset, yet the two reports together give just two warnings.
  for (auto& e : t.world.trace().events()) skipped += e.Get("level") == "warning";
  EXPECT_EQ(2, skipped) << "one line for each skipped step";
}

}  // namespace
}  // namespace gemar::testing
