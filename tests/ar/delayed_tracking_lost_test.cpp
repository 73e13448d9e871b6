#include "ar/delayed_tracking_lost.h"

#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "tests/ar/marker_rig.h"

namespace gemar::testing {
namespace {

using S = TrackingStatus;

// A marker with a list handler of type T over `n` items under the marker.
template <class T>
struct ListRig {
  TestWorld w;
  GameObject* marker = nullptr;
  T* handler = nullptr;
  std::vector<GameObject*> items;

  explicit ListRig(int n, bool tapEnabled = false) {
    marker = MakeMarker(w);
    for (int i = 0; i < n; ++i) items.push_back(MakeContent(w, "Item" + std::to_string(i), marker));
    handler = w.Add<T>(marker);
    for (auto* item : items) handler->showItem.emplace_back(item);
    if constexpr (requires { handler->tapEnabled; }) handler->tapEnabled = tapEnabled;
  }
  void Start() { Activate(w, marker); }
  void Report(S s) { ReportTo(w, marker, s); }
  int counter() const { return FieldOf(*handler, "counter").template as<int>(); }
  // Which items are active, as "0", "02", "" ...
  std::string shown() const {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]->alive() && items[i]->activeSelf()) out += std::to_string(i);
    return out;
  }
};

template <class T>
class ItemList : public ::testing::Test {};
using ListTypes = ::testing::Types<DelayedTrackingLost, DelayedTrackingLostSensation>;
TYPED_TEST_SUITE(ItemList, ListTypes);

TYPED_TEST(ItemList, EachFindShowsTheNextItemAndWraps) {
  ListRig<TypeParam> r(3);
  r.items[1]->SetActive(true);  // items start hidden whatever the scene says
  r.Start();
  EXPECT_EQ("", r.shown());
  const char* afterFind[] = {"0", "1", "2", "0"};
  const int counterAfter[] = {0, 1, 2, 0};
  for (int i = 0; i < 4; ++i) {
    r.Report(S::Tracked);
    EXPECT_EQ(afterFind[i], r.shown()) << "find " << i;
    EXPECT_EQ(counterAfter[i], r.counter()) << "find " << i;
    r.Report(S::NoPose);
    EXPECT_EQ("", r.shown()) << "loss " << i;
    EXPECT_EQ(counterAfter[i], r.counter()) << "the counter survives a loss";
  }
}

// The particles of an item shown again do not carry on from where they were
// when it was hidden: the effects of the item and of its active descendants
// start from empty and play. Item 0 has an effect of its own and one on a
// child; item 1 only has effects on children, one of them inactive, which is
// left as it was.
TYPED_TEST(ItemList, NewlyShownItemsEffectsStartFromEmpty) {
  ListRig<TypeParam> r(2);
  auto effectOn = [&](GameObject* obj) {
    auto* p = r.w.template Add<ParticleSystem>(obj);
    p->rateOverTime = 50;
    p->startLifetime = 5;
    return p;
  };
  ParticleSystem* restarted[] = {effectOn(r.items[0]), effectOn(r.w.Make("Spark", r.items[0])),
                                 effectOn(r.w.Make("Spark", r.items[1]))};
  GameObject* dormantObj = r.w.Make("Dormant", r.items[1]);
  ParticleSystem* dormant = effectOn(dormantObj);
  dormantObj->SetActive(false);
  r.Start();
  for (int item = 0; item < 2; ++item) {  // each item shown once, its effects running for a while
    r.Report(S::Tracked);
    r.w.Wait(1);
    r.Report(S::NoPose);
  }
  for (auto* p : restarted) ASSERT_GT(p->particleCount(), 10) << p->gameObject().Path();
  dormant->Simulate(1, false, true);
  int dormantCount = dormant->particleCount();
  ASSERT_GT(dormantCount, 0);
  restarted[0]->Stop();

  for (int item = 0; item < 2; ++item) {  // shown again
    r.Report(S::Tracked);
    EXPECT_EQ(std::to_string(item), r.shown());
    for (auto* p : restarted) {
      if (!p->gameObject().transform().IsChildOf(r.items[static_cast<size_t>(item)]->transform())) continue;
      EXPECT_EQ(0, p->particleCount()) << p->gameObject().Path();
      EXPECT_TRUE(p->isPlaying()) << p->gameObject().Path();
    }
    r.Report(S::NoPose);
  }
  EXPECT_EQ(dormantCount, dormant->particleCount()) << "an inactive descendant is left alone";
  EXPECT_FALSE(dormant->isPlaying());
}

// An empty list shows nothing on any find, loss or tap and leaves the counter
// at -1; a check of the scene reports it.
TYPED_TEST(ItemList, EmptyListShowsNothingAndIsReported) {
  ListRig<TypeParam> r(0, /*tapEnabled=*/true);
  GameObject* other = MakeContent(r.w, "Other", r.marker);
  r.Start();
  for (S s : {S::Tracked, S::NoPose, S::Tracked}) r.Report(s);
  r.w.Tap({540, 960});
  EXPECT_EQ(-1, r.counter());
  EXPECT_TRUE(other->activeSelf());
  EXPECT_TRUE(r.w.Logs().empty());

  struct Recording : CheckContext {
    std::vector<std::string> problems;
    void Problem(const Component&, const std::string& m) override { problems.push_back(m); }
    bool SceneExists(const std::string&) const override { return true; }
    int BuildIndex() const override { return 0; }
    int BuildCount() const override { return 1; }
  } check;
  r.handler->type().RunChecks(*r.handler, check);
  ASSERT_EQ(1u, check.problems.size());
  EXPECT_NE(std::string::npos, check.problems[0].find("showItem"));

  check.problems.clear();
  r.handler->showItem.emplace_back(other);
  r.handler->type().RunChecks(*r.handler, check);
  EXPECT_TRUE(check.problems.empty());
}

// Unset and destroyed entries are passed over: the next item that exists is shown.
TYPED_TEST(ItemList, MissingItemsArePassedOver) {
  ListRig<TypeParam> r(3);
  r.handler->showItem.insert(r.handler->showItem.begin(), Handle<GameObject>());  // entry 0: unset
  r.Start();
  r.w.world.DestroyImmediate(r.items[1]);  // entry 2
  const int counterAfter[] = {1, 3, 1};
  for (int c : counterAfter) {
    r.Report(S::Tracked);
    EXPECT_EQ(c, r.counter());
    EXPECT_TRUE(r.items[static_cast<size_t>(c - 1)]->activeSelf());
    r.Report(S::NoPose);
    EXPECT_FALSE(r.items[static_cast<size_t>(c - 1)]->activeSelf());
  }
  EXPECT_TRUE(r.w.Logs().empty());
}

TEST(DelayedTrackingLost, TapsWhileTrackedMoveOn) {
  ListRig<DelayedTrackingLost> r(3, /*tapEnabled=*/true);
  r.Start();
  r.Report(S::Tracked);
  EXPECT_EQ("0", r.shown());
  EXPECT_TRUE(FieldOf(*r.handler, "tracking").as<bool>());
  r.Report(S::NoPose);
  EXPECT_EQ("", r.shown());
  EXPECT_FALSE(FieldOf(*r.handler, "tracking").as<bool>());
  r.Report(S::Tracked);
  EXPECT_EQ("1", r.shown());
  r.w.Tap({540, 960});
  EXPECT_EQ("2", r.shown());
  r.w.Tap({540, 960});
  EXPECT_EQ("0", r.shown());
  EXPECT_EQ(0, r.counter());
}

TEST(DelayedTrackingLost, TapsChangeNothingWhenOffOrNotTracked) {
  struct Case {
    const char* name;
    bool tapEnabled;
    std::vector<S> reports;  // before the taps
    std::string shown;
    int counter;
  } cases[] = {
      {"taps off, tracked", false, {S::Tracked}, "0", 0},
      {"taps on, never found", true, {}, "", -1},
      {"taps on, out of view at start", true, {S::NoPose}, "", -1},
      {"taps on, lost", true, {S::Tracked, S::NoPose}, "", 0},
  };
  for (auto& c : cases) {
    ListRig<DelayedTrackingLost> r(3, c.tapEnabled);
    r.Start();
    for (S s : c.reports) r.Report(s);
    for (int i = 0; i < 3; ++i) r.w.Tap({540, 960});
    EXPECT_EQ(c.shown, r.shown()) << c.name;
    EXPECT_EQ(c.counter, r.counter()) << c.name;
  }
}

TEST(DelayedTrackingLost, TapOnAButtonCounts) {
  ListRig<DelayedTrackingLost> r(2, /*tapEnabled=*/true);
  GameObject* canvas = r.w.Make("Canvas");
  r.w.Add<Canvas>(canvas);
  GameObject* buttonObj = r.w.Make("Next", canvas);
  r.w.Add<RectTransform>(buttonObj)->rect = {100, 100, 300, 120};
  r.w.Add<Image>(buttonObj);
  auto* button = r.w.Add<Button>(buttonObj);
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  r.Start();
  r.Report(S::Tracked);
  auto at = r.w.world.ui().ScreenCenterOf(*buttonObj);
  ASSERT_TRUE(at.has_value());
  r.w.Tap(*at);
  EXPECT_EQ(1, clicks) << "the tap reached the button";
  EXPECT_EQ("1", r.shown()) << "and moved on to the next item";
}

TEST(DelayedTrackingLostSensation, LossHidesOnlyTheItemItShowed) {
  ListRig<DelayedTrackingLostSensation> r(2);
  r.Start();
  r.Report(S::Tracked);
  r.items[1]->SetActive(true);  // shown by something else
  r.Report(S::NoPose);
  EXPECT_EQ("1", r.shown());
}

}  // namespace
}  // namespace gemar::testing
