#include "ar/disable_on_any_marker_found.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/ar/marker_rig.h"

namespace gemar::testing {
namespace {

using S = TrackingStatus;

// Three markers: "Early" active when the overlay starts, "Waking" inactive then
// and activated after, "Late" created after. Only a find of a marker that was
// there and active at the overlay's start turns the overlay off, for good.
TEST(DisableOnAnyMarkerFound, HearsOnlyHandlersActiveAtItsStart) {
  struct Case {
    const char* found;
    bool overlayActive;
  } cases[] = {{"Early", false}, {"Early2", false}, {"Waking", true}, {"Late", true}};
  for (auto& c : cases) {
    TestWorld w;
    std::map<std::string, int> finds;
    auto handlerOn = [&](GameObject* marker) {
      auto* h = w.Add<MarkerEventHandler>(marker);
      std::string name = marker->name;
      h->markerFound.AddListener([&finds, name] { ++finds[name]; });
    };
    GameObject* early = MakeMarker(w, "Early");
    handlerOn(early);
    early->SetActive(true);
    GameObject* early2 = MakeMarker(w, "Early2");
    handlerOn(early2);
    early2->SetActive(true);
    GameObject* waking = MakeMarker(w, "Waking");
    handlerOn(waking);
    GameObject* overlay = w.Make("GemHint");
    w.Add<DisableOnAnyMarkerFound>(overlay);
    w.Step();  // the overlay starts
    waking->SetActive(true);
    GameObject* late = MakeMarker(w, "Late");
    handlerOn(late);
    late->SetActive(true);
    w.Step();

    w.Marker(S::Tracked, c.found);
    ASSERT_EQ(1, finds[c.found]) << c.found << " was found";
    EXPECT_EQ(c.overlayActive, overlay->activeSelf()) << c.found;

    // Every marker lost and found again: the overlay ends (or stays) off.
    w.Marker(S::NoPose);
    w.Marker(S::Tracked);
    w.Step(3);
    EXPECT_FALSE(overlay->activeSelf()) << c.found;
  }
}

TEST(DisableOnAnyMarkerFound, KeepsTheHandlersItFound) {
  TestWorld w;
  GameObject* marker = MakeMarker(w, "Gem");
  w.Add<MarkerEventHandler>(marker);
  marker->SetActive(true);
  GameObject* overlay = w.Make("GemHint");
  auto* d = w.Add<DisableOnAnyMarkerFound>(overlay);
  w.Step();
  YAML::Node list = FieldOf(*d, "markerHandlers");
  ASSERT_TRUE(list.IsSequence());
  ASSERT_EQ(1u, list.size());
  EXPECT_EQ("Gem", list[0].as<std::string>());
}

}  // namespace
}  // namespace gemar::testing
