/*
 * Checks how a marker handler turns tracker statuses into found and lost notifications, and how it
 * switches the renderers, colliders and canvases under its marker. The report tests share one
 * path: add a handler to a marker, attach a Recorder, activate the marker, send statuses with
 * ReportTo and compare the recorded letters with an expected string. Filter and listeners are set
 * before Activate, so that they apply from the first report on. Each case gets a new world,
 * because a handler remembers its previous status. The last test covers handlers on an object
 * without an image target.
 */
#include "ar/marker_event_handler.h"

#include <gtest/gtest.h>

#include "ar/delayed_tracking_lost.h"
#include "tests/ar/marker_rig.h"

namespace gemar::testing {
namespace {

using S = TrackingStatus;

// Records the notifications of a handler as "F" (found) and "L" (lost).
struct Recorder {
  // Letters are appended in the order of arrival, so one string shows the number and the order of
  // the notifications: "LF" is a loss followed by a find.
  std::string seen;
  // The listeners keep the address of this Recorder, so it must not be copied or moved after
  // Attach, and it must live as long as the handler can still notify.
  void Attach(MarkerEventHandler* h) {
    h->markerFound.AddListener([this] { seen += "F"; });
    h->markerLost.AddListener([this] { seen += "L"; });
  }
};

template <class T>
void ExpectAllEnabled(GameObject* root, bool on) {
  // The argument true takes in parts on inactive objects as well. A root without any part of type
  // T passes with nothing checked, so callers need content in place first.
  for (T* c : root->GetComponentsInChildren<T>(true))
    EXPECT_EQ(on, c->enabled()) << c->gameObject().Path() << " " << c->type().name;
}

// Looks at the enabled flags of the parts, not at the active flags of their objects; the handler
// switches the former, and tests check the latter separately.
void ExpectContentEnabled(GameObject* root, bool on) {
  ExpectAllEnabled<Renderer>(root, on);
  ExpectAllEnabled<Collider>(root, on);
  ExpectAllEnabled<Canvas>(root, on);
}

TEST(MarkerEventHandler, SceneStartingOutOfViewHidesContentOnce) {
  TestWorld w;
  GameObject* marker = MakeMarker(w);
  GameObject* model = MakeContent(w, "Model", marker);
  // Inactive and two levels below the marker, so the checks show that the handler reaches the
  // whole subtree, not just active objects or direct children.
  GameObject* label = MakeContent(w, "Label", model, /*active=*/false);
  GameObject* item0 = MakeContent(w, "Item0", marker);
  GameObject* item1 = MakeContent(w, "Item1", marker);
  auto* h = w.Add<DelayedTrackingLostSensation>(marker);
  h->showItem = {item0, item1};
  Recorder rec;
  rec.Attach(h);
  Activate(w, marker);
  EXPECT_FALSE(FieldOf(*h, "firstReportReceived").as<bool>());

  ReportTo(w, marker, S::NoPose);
  // A loss with no find before it: the first report counts as a change even when it says that
  // nothing is in view.
  EXPECT_EQ("L", rec.seen);
  EXPECT_TRUE(FieldOf(*h, "firstReportReceived").as<bool>());
  // Every part under the marker is off, inactive objects' parts included ...
  ExpectContentEnabled(marker, false);
  // ... and no object changed its active flag: the Sensation list had shown
  // nothing yet, so it hid nothing.
  EXPECT_TRUE(model->activeSelf());
  EXPECT_FALSE(label->activeSelf());
  EXPECT_FALSE(item0->activeSelf());
  EXPECT_FALSE(item1->activeSelf());
  // No item has been shown yet. The first find further down activates item0.
  EXPECT_EQ(-1, FieldOf(*h, "counter").as<int>());
  EXPECT_TRUE(w.Logs().empty());

  ReportTo(w, marker, S::NoPose);
  EXPECT_EQ("L", rec.seen) << "a later not-shown report after not shown is no change";

  ReportTo(w, marker, S::Tracked);
  EXPECT_EQ("LF", rec.seen);
  ExpectContentEnabled(marker, true);
  EXPECT_TRUE(item0->activeSelf());
  // The two fields hold the last change: from the no-pose report to the tracked one.
  EXPECT_EQ("no_pose", FieldOf(*h, "previousStatus").as<std::string>());
  EXPECT_EQ("tracked", FieldOf(*h, "newStatus").as<std::string>());
}

TEST(MarkerEventHandler, ReportSequencesGiveFoundAndLost) {
  struct Case {
    StatusFilter filter;
    std::vector<S> reports;
    // At the Tracked level, extended, limited and detected give "LF": the first report is a loss,
    // limited is still not shown and adds nothing, and detected counts as shown.
    std::string expected;
  } cases[] = {
      {StatusFilter::Tracked_ExtendedTracked_Limited, {S::NoPose}, "L"},
      {StatusFilter::Tracked_ExtendedTracked_Limited, {S::Tracked}, "F"},
      {StatusFilter::Tracked_ExtendedTracked_Limited, {S::Limited}, "F"},
      // The default level keeps content while the tracker reports extended or limited tracking.
      {StatusFilter::Tracked_ExtendedTracked_Limited, {S::Tracked, S::ExtendedTracked, S::Limited, S::NoPose}, "FL"},
      {StatusFilter::Tracked_ExtendedTracked_Limited, {S::NoPose, S::NoPose, S::Detected, S::Tracked, S::NoPose}, "LFL"},
      {StatusFilter::Tracked, {S::Limited}, "L"},
      {StatusFilter::Tracked, {S::Tracked, S::ExtendedTracked, S::Tracked}, "FLF"},
      {StatusFilter::Tracked, {S::ExtendedTracked, S::Limited, S::Detected}, "LF"},
      {StatusFilter::Tracked_ExtendedTracked, {S::Tracked, S::Limited, S::ExtendedTracked, S::NoPose}, "FLFL"},
  };
  for (auto& c : cases) {
    TestWorld w;
    GameObject* marker = MakeMarker(w);
    auto* h = w.Add<MarkerEventHandler>(marker);
    h->statusFilter = c.filter;
    Recorder rec;
    rec.Attach(h);
    Activate(w, marker);
    // Collects the status names only for the failure message, where it shows which report the
    // sequence had reached.
    std::string trail;
    for (S s : c.reports) {
      ReportTo(w, marker, s);
      trail += std::string(EnumName(s)) + " ";
    }
    EXPECT_EQ(c.expected, rec.seen) << EnumName(c.filter) << ": " << trail;
  }
}

// Each level against each status: from shown, a not-shown status brings a
// loss; from not shown, a shown status brings a find.
TEST(MarkerEventHandler, StatusFilterLevels) {
  const S statuses[] = {S::NoPose, S::Limited, S::Detected, S::Tracked, S::ExtendedTracked};
  struct Level {
    StatusFilter filter;
    // The column index is shared with `statuses`, and the loop below runs to 5, so a new status
    // needs a change in all three places.
    bool shown[5];  // in the order of `statuses`
  } levels[] = {
      {StatusFilter::Tracked, {false, false, true, true, false}},
      {StatusFilter::Tracked_ExtendedTracked, {false, false, true, true, true}},
      {StatusFilter::Tracked_ExtendedTracked_Limited, {false, true, true, true, true}},
  };
  for (auto& level : levels) {
    for (int i = 0; i < 5; ++i) {
      TestWorld w;
      GameObject* marker = MakeMarker(w);
      MakeContent(w, "Model", marker);
      auto* h = w.Add<MarkerEventHandler>(marker);
      h->statusFilter = level.filter;
      Recorder rec;
      rec.Attach(h);
      Activate(w, marker);
      // Starts from shown, tries the status, forces not shown with no pose, then tries the status
      // again. This tests both directions with one handler.
      ReportTo(w, marker, S::Tracked);
      ReportTo(w, marker, statuses[i]);
      ReportTo(w, marker, S::NoPose);
      ReportTo(w, marker, statuses[i]);
      // For a shown status the four reports give F, nothing, L, F. For one that is not shown they
      // give F, L, nothing, nothing. Any other string means that the level treats the status
      // differently in one direction.
      std::string expected = level.shown[i] ? "FLF" : "FL";
      EXPECT_EQ(expected, rec.seen) << EnumName(level.filter) << " / " << EnumName(statuses[i]);
      // The parts have to agree with the last letter recorded: on after F, off after L.
      ExpectContentEnabled(marker, level.shown[i]);
    }
  }
}

TEST(MarkerEventHandler, StatusFilterReadsItsSceneNames) {
  TestWorld w;
  GameObject* marker = MakeMarker(w);
  auto* h = w.Add<MarkerEventHandler>(marker);
  // The field reads out as the enumerator's name, so renaming a level changes the text that scenes
  // use for it. The loop below covers the other two levels.
  EXPECT_EQ("Tracked_ExtendedTracked_Limited", FieldOf(*h, "statusFilter").as<std::string>()) << "the default";
  for (StatusFilter f : {StatusFilter::Tracked, StatusFilter::Tracked_ExtendedTracked}) {
    h->statusFilter = f;
    EXPECT_EQ(EnumName(f), FieldOf(*h, "statusFilter").as<std::string>());
  }
}

// A handler whose object has no ImageTarget says so once and then hears nothing.
TEST(MarkerEventHandler, WithoutImageTargetLogsOnceAndHearsNothing) {
  for (const char* typeName : {"MarkerEventHandler", "DelayedTrackingLost", "DelayedTrackingLostSensation",
                               "EnableObjectImageTarget", "ObjectSpawnImageTarget", "LookAtImageMarkerExtension"}) {
    TestWorld w;
    GameObject* cam = w.Make("Main Camera");
    // With a tagged camera present, a missing camera plays no part in the one log line expected
    // below.
    cam->tag = "MainCamera";
    w.Add<Camera>(cam);
    GameObject* obj = w.Make("Lonely");
    MakeContent(w, "Model", obj);
    // Neither the lookup nor the cast is checked, so the list may hold only registered types that
    // derive from MarkerEventHandler.
    auto* h = static_cast<MarkerEventHandler*>(obj->AddComponent(*w.world.registry().Find(typeName)));
    Recorder rec;
    rec.Attach(h);
    w.Step();
    w.Marker(S::Tracked);
    w.Tap({540, 960});
    w.Marker(S::NoPose);
    w.Step(3);
    auto logs = w.Logs();
    // Has to be an ASSERT, because logs[0] is read next and would not exist in an empty list.
    ASSERT_EQ(1u, logs.size()) << typeName;
    EXPECT_NE(std::string::npos, logs[0].find("\"Lonely\"")) << logs[0];
    EXPECT_NE(std::string::npos, logs[0].find(typeName)) << logs[0];
    EXPECT_EQ("", rec.seen) << typeName;
    // The no-pose report did not hide the content either: a handler without a target leaves its
    // parts as they were.
    ExpectContentEnabled(obj, true);
  }
}

}  // namespace
}  // namespace gemar::testing
