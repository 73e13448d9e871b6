// Finding components and objects: by type across the scene, down and up a
// tree, by path, and by-name messages to every receiver on an object.
#include <gtest/gtest.h>

#include "tests/support/probe.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// Query order is kept, so comparing these lists checks the order of the results as well as which
// objects are in them.
std::vector<std::string> Names(const std::vector<Probe*>& probes) {
  std::vector<std::string> out;
  for (auto* p : probes) out.push_back(p->gameObject().name);
  return out;
}

class Queries : public ::testing::Test {
 protected:
  void SetUp() override {
    Probe::Reset();
    // Root ─ K1 ─ K1a      (K2 is inactive)
    //      └ K2 ─ K2a
    root = t.Make("Root");
    k1 = t.Make("K1", root);
    k1a = t.Make("K1a", k1);
    k2 = t.Make("K2", root);
    k2a = t.Make("K2a", k2);
    for (auto* o : {root, k1, k1a, k2, k2a}) t.Add<Probe>(o);
    // Only K2 itself is switched off. K2a becomes inactive through its parent, so the tests below
    // also cover inherited inactivity.
    k2->SetActive(false);
  }
  void TearDown() override { Probe::Reset(); }
  TestWorld t{ProbeRegistry()};
  GameObject *root, *k1, *k1a, *k2, *k2a;
};

TEST_F(Queries, FindObjectsOfTypeSkipsInactiveUnlessAskedAndNeverHasDestroyedOnes) {
  GameObject* gone = t.Make("Gone");
  t.Add<Probe>(gone);
  GameObject* off = t.Make("Off");
  // Here the component is disabled while its object stays active. "Off" is expected in both lists,
  // so a disabled component still counts and the filter looks at the object.
  t.Add<Probe>(off)->SetEnabled(false);
  t.world.DestroyImmediate(gone);
  EXPECT_EQ((std::vector<std::string>{"Root", "K1", "K1a", "Off"}), Names(t.world.FindObjectsOfType<Probe>()));
  EXPECT_EQ((std::vector<std::string>{"Root", "K1", "K1a", "K2", "K2a", "Off"}),
            Names(t.world.FindObjectsOfType<Probe>(true)));
  EXPECT_EQ("Root", t.world.FindObjectOfType<Probe>()->gameObject().name);
  EXPECT_EQ(nullptr, t.world.FindObjectOfType<Echo>());
}

TEST_F(Queries, GetComponentsInChildrenGoesDepthFirstFromItself) {
  EXPECT_EQ((std::vector<std::string>{"Root", "K1", "K1a"}), Names(root->GetComponentsInChildren<Probe>()));
  EXPECT_EQ((std::vector<std::string>{"Root", "K1", "K1a", "K2", "K2a"}),
            Names(root->GetComponentsInChildren<Probe>(true)));
  // The starting object gets no exemption from the filter: K2 is inactive, so even its own Probe
  // is left out.
  EXPECT_TRUE(k2->GetComponentsInChildren<Probe>().empty());
  EXPECT_EQ((std::vector<std::string>{"K2", "K2a"}), Names(k2->GetComponentsInChildren<Probe>(true)));
  EXPECT_EQ("K1", k1->GetComponentInChildren<Probe>()->gameObject().name);
}

TEST_F(Queries, GetComponentInParentLooksAtItselfThenUp) {
  Echo* rootEcho = t.Add<Echo>(root);
  Echo* ownEcho = t.Add<Echo>(k1a);
  EXPECT_EQ(ownEcho, k1a->GetComponentInParent<Echo>());
  EXPECT_EQ(rootEcho, k1->GetComponentInParent<Echo>()) << "skips K1, which has none";
  // The one Echo left is on K1a, below both K1 and Root, so finding nothing from either shows that
  // the search goes upward.
  t.world.DestroyImmediate(rootEcho);
  EXPECT_EQ(nullptr, k1->GetComponentInParent<Echo>());
  EXPECT_EQ(nullptr, root->GetComponentInParent<Echo>()) << "never looks down";
}

TEST_F(Queries, FindByPathFromTheSceneRoot) {
  EXPECT_EQ(k1a, t.world.Find("Root/K1/K1a"));
  EXPECT_EQ(root, t.world.Find("Root"));
  EXPECT_EQ(nullptr, t.world.Find("Root/K2/K2a")) << "inactive";
  EXPECT_EQ(k2a, t.world.Find("Root/K2/K2a", true));
  // K1 exists, but under Root. The first part of a path has to name a root object.
  EXPECT_EQ(nullptr, t.world.Find("K1"));
  EXPECT_EQ(nullptr, t.world.Find("Root/Nope"));
  // This search starts below K1, so K1's own name is not part of the path.
  EXPECT_EQ(k1a, &k1->transform().Find("K1a")->gameObject());
  EXPECT_EQ("Root/K2/K2a", k2a->Path());
}

TEST_F(Queries, SendMessageReachesEveryReceiverOnTheObject) {
  Probe* first = k1->GetComponent<Probe>();
  // With two components of one type, a count of 1 on each shows that delivery does not stop at the
  // first match.
  Probe* second = t.Add<Probe>(k1);
  second->SetEnabled(false);
  Echo* echo = t.Add<Echo>(k1);
  k1->SendMessage("Ping");
  EXPECT_EQ(1, first->pings);
  EXPECT_EQ(1, second->pings) << "disabled behaviours hear it too";
  EXPECT_EQ(1, echo->pings);
  EXPECT_EQ(0, k1a->GetComponent<Probe>()->pings) << "only the object itself";

  k1->SendMessage("Count", 7);
  EXPECT_EQ(7, first->lastArg);
  EXPECT_EQ(7, second->lastArg);
  EXPECT_TRUE(t.Logs().empty());

  // Three components lack the operation, yet one line is logged for the whole send, naming the
  // object by its full path.
  k1->SendMessage("NoSuchOperation");
  ASSERT_EQ(1u, t.Logs().size());
  EXPECT_EQ("SendMessage NoSuchOperation has no receiver! (object \"Root/K1\")", t.Logs()[0]);
}

TEST_F(Queries, ReceiverDestroyedByAnEarlierOneIsSkipped) {
  Probe* first = k1->GetComponent<Probe>();
  Echo* echo = t.Add<Echo>(k1);
  // The handle turns false once the Echo is destroyed, while the raw pointer can no longer be
  // read. For the same reason the last check uses the journal and not echo->pings.
  Handle<Echo> alive(echo);
  // K1's Probe was added in SetUp, before the Echo, so its handler runs first and removes a
  // receiver while the message is still being delivered.
  first->on["Ping"] = [&](Probe&) { t.world.DestroyImmediate(echo); };
  k1->SendMessage("Ping");
  EXPECT_FALSE(alive);
  EXPECT_EQ(0, std::count(Probe::Journal().begin(), Probe::Journal().end(), "K1.EchoPing"));
}

}  // namespace
}  // namespace gemar::testing
