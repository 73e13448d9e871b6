// The marker behaviours that show one object, spawn one copy, or turn the
// content toward the viewer.
#include <gtest/gtest.h>

#include <cmath>

#include "ar/enable_object_image_target.h"
#include "ar/look_at_image_marker_extension.h"
#include "ar/object_spawn_image_target.h"
#include "tests/ar/marker_rig.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

using S = TrackingStatus;

// A node that is not a sequence of three becomes a vector of NaN. NaN is within no tolerance of
// any number, so a missing or malformed field fails the comparison and cannot pass as zero.
Vec3 AsVec3(const YAML::Node& n) {
  if (!n.IsSequence() || n.size() != 3) return Vec3(NAN);
  return {n[0].as<float>(), n[1].as<float>(), n[2].as<float>()};
}

TEST(MarkerBehaviours, SceneReferencesAreRequired) {
  struct Case {
    const char* type;
    const char* field;
  } cases[] = {{"EnableObjectImageTarget", "objectToEnable"}, {"ObjectSpawnImageTarget", "objectTemplate"}};
  // Looks only at the registered field descriptions and builds no world. What happens at run time
  // when the references are left unset is covered by UnsetReferencesSpawnAndShowNothing.
  for (auto& c : cases) {
    const TypeInfo* type = AppRegistry().Find(c.type);
    ASSERT_NE(nullptr, type) << c.type;
    const FieldInfo* field = type->FindField(c.field);
    ASSERT_NE(nullptr, field) << c.type << "." << c.field;
    EXPECT_TRUE(field->required) << c.type << "." << c.field;
  }
}

TEST(EnableObjectImageTarget, ObjectShownOnlyWhileTracked) {
  TestWorld w;
  GameObject* marker = MakeMarker(w);
  // Has no parent, so the marker's switching of its own content cannot affect it. Its active flag
  // changes only through objectToEnable.
  GameObject* glow = MakeContent(w, "Glow", nullptr);  // anywhere in the scene, active at first
  auto* h = w.Add<EnableObjectImageTarget>(marker);
  h->objectToEnable = glow;
  Activate(w, marker);
  // No report has been sent yet, so the start itself must hide the object.
  EXPECT_FALSE(glow->activeSelf()) << "hidden from the start";
  struct Step {
    S status;
    bool active;
  } steps[] = {{S::Tracked, true}, {S::Limited, true}, {S::NoPose, false}, {S::Detected, true}, {S::NoPose, false}};
  // One handler goes through all the steps, so each expectation builds on the status before it.
  // Limited and detected count as shown because the filter is left at its default.
  for (auto& s : steps) {
    ReportTo(w, marker, s.status);
    EXPECT_EQ(s.active, glow->activeSelf()) << EnumName(s.status);
  }
}

TEST(MarkerBehaviours, UnsetReferencesSpawnAndShowNothing) {
  TestWorld w;
  GameObject* a = MakeMarker(w, "A");
  GameObject* b = MakeMarker(w, "B");
  w.Add<EnableObjectImageTarget>(a);
  w.Add<ObjectSpawnImageTarget>(b);
  a->SetActive(true);
  b->SetActive(true);
  w.Step();
  // Counted after the step, so objects made at the start are already included and a difference can
  // come only from the reports.
  size_t before = w.world.objects().size();
  // No name is given, so the reports go to both markers. The second Tracked is a find after a
  // loss, which also must create nothing.
  for (S s : {S::Tracked, S::NoPose, S::Tracked}) w.Marker(s);
  EXPECT_EQ(before, w.world.objects().size());
  EXPECT_TRUE(w.Logs().empty());
}

// Counts by bare name wherever the object sits in the tree. The live() test is needed because the
// world's list can still hold objects that are no longer live.
int LiveNamed(TestWorld& w, const std::string& name) {
  int n = 0;
  for (auto& o : w.world.objects()) n += o->live() && o->name == name;
  return n;
}

TEST(ObjectSpawnImageTarget, SpawnsOneCopyThatStaysAfterLoss) {
  TestWorld w(AppRegistry(), RepoOptions("tests/fixtures/ar"));
  // The template, the marker with its gem and the filter level come from this scene, so the
  // position and rotation expected below have to change together with it.
  ASSERT_TRUE(w.Load("SpawnOnce"));
  w.Step();
  auto* h = w.world.FindObjectOfType<ObjectSpawnImageTarget>();
  ASSERT_NE(nullptr, h);
  // The flag is false until the first find and is what the later count of one copy goes with.
  EXPECT_FALSE(FieldOf(*h, "spawned").as<bool>());

  w.Marker(S::Tracked, "ImageTarget");
  ASSERT_EQ(1, LiveNamed(w, "Drop(Clone)"));
  EXPECT_TRUE(FieldOf(*h, "spawned").as<bool>());
  GameObject* copy = w.world.Find("Drop(Clone)");
  // The lookup uses a bare name without a parent path, while the gem below needs
  // "ImageTarget/Gem".
  ASSERT_NE(nullptr, copy) << "a root object: not under the marker";
  ExpectVec({1, 2, 3}, copy->transform().position(), "at the template's position");
  ExpectVec(math::ForwardOf(math::Euler({0, 90, 0})), copy->transform().forward(), "with its rotation");

  // The gem under the marker is switched off by this loss. The copy is not in that subtree, so its
  // renderer stays enabled.
  w.Marker(S::ExtendedTracked, "ImageTarget");  // lost under the Tracked level
  EXPECT_FALSE(w.world.Find("ImageTarget/Gem")->GetComponent<MeshRenderer>()->enabled());
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_TRUE(copy->GetComponent<MeshRenderer>()->enabled()) << "the copy stays visible";

  // Brings a second and a third find with a loss between them; the number of copies must stay at
  // one.
  for (S s : {S::Tracked, S::NoPose, S::Tracked}) w.Marker(s, "ImageTarget");
  EXPECT_EQ(1, LiveNamed(w, "Drop(Clone)"));
  EXPECT_TRUE(w.Logs().empty());
}

// The camera stands 50 m from the marker at a world yaw; the content, first
// child of the marker, turns to the quarter turn nearest to facing it.
TEST(LookAtImageMarkerExtension, SnapsToTheNearestQuarterTurn) {
  // The expected turn is the camera yaw minus the marker yaw, rounded to a multiple of 90. For 136
  // and 90 that is 46, which gives 90; for 0 and 270 it is -270, the same direction as 90. Exact
  // halves go to the even multiple: 45 gives 0, 135 and 225 both give 180, and 315 gives 360.
  struct Case {
    float cameraYaw;  // world, degrees, as seen from the marker
    float markerYaw;
    float expectedLocalYaw;
  } cases[] = {
      {44, 0, 0},   {45, 0, 0},     {46, 0, 90},    {135, 0, 180}, {225, 0, 180}, {315, 0, 360},
      {10, 0, 0},   {100, 0, 90},   {280, 0, 270},
      {136, 90, 90},  // 46 degrees from the marker's own heading
      {0, 270, 90},   // 90 degrees the other way round
  };
  for (auto& c : cases) {
    TestWorld w;
    GameObject* cam = w.Make("Main Camera");
    cam->tag = "MainCamera";
    w.Add<Camera>(cam);
    float rad = glm::radians(c.cameraYaw);
    // Yaw 0 lies on +z and yaw 90 on +x, so 90 degrees puts the camera at about (50, 1.5, 0).
    cam->transform().localPosition = {50 * std::sin(rad), 1.5f, 50 * std::cos(rad)};
    GameObject* marker = MakeMarker(w);
    marker->transform().localRotation = math::Euler({0, c.markerYaw, 0});
    GameObject* content = MakeContent(w, "Content", marker);
    content->transform().localRotation = math::Euler({15, 20, 5});  // tilted: the turn removes it
    // Created after "Content", which makes it the marker's second child. It must keep its zero
    // rotation.
    MakeContent(w, "Second", marker);
    auto* h = w.Add<LookAtImageMarkerExtension>(marker);
    int found = 0;
    h->markerFound.AddListener([&] { ++found; });
    Activate(w, marker);
    ReportTo(w, marker, S::NoPose);
    ReportTo(w, marker, S::Tracked);

    std::string what = "camera " + std::to_string(c.cameraYaw) + ", marker " + std::to_string(c.markerYaw);
    Quat expected = math::Euler({0, c.expectedLocalYaw, 0});
    // Compares directions rather than quaternions or angles, since 360 and 0 degrees, or q and -q,
    // are the same rotation. Forward and up together fix the whole orientation, so a leftover tilt
    // would show.
    ExpectVec(math::ForwardOf(expected), math::ForwardOf(content->transform().localRotation), what + " forward");
    ExpectVec(math::Up(), math::UpOf(content->transform().localRotation), what + " up");
    Vec3 p = cam->transform().position();
    // The aim point takes x and z from the camera but has a fixed height of -100, so the camera's
    // own 1.5 does not enter.
    ExpectVec({p.x, -100, p.z}, AsVec3(FieldOf(*h, "lookAt")), what + " aim point");
    EXPECT_EQ(1, found) << what;
    ExpectVec({0, 0, 0}, w.world.Find("ImageTarget/Second")->transform().localEulerAngles(), what + " only the first child");
    EXPECT_TRUE(content->GetComponent<MeshRenderer>()->enabled()) << what;
  }
}

// Without content or without a main camera the turn is skipped and the base
// behaviour still shows the marker.
TEST(LookAtImageMarkerExtension, WithoutContentOrCameraOnlyTheBaseRuns) {
  // The three combinations with something missing; the test above has both in each of its cases.
  struct Case {
    bool content, camera;
  } cases[] = {{false, true}, {true, false}, {false, false}};
  for (auto& c : cases) {
    TestWorld w;
    if (c.camera) {
      GameObject* cam = w.Make("Main Camera");
      cam->tag = "MainCamera";
      w.Add<Camera>(cam);
      cam->transform().localPosition = {0, 1, -50};
    }
    GameObject* marker = MakeMarker(w);
    // Sits on the marker itself, so there is a renderer to check even in the cases without
    // content.
    w.Add<MeshRenderer>(marker);
    GameObject* content = c.content ? MakeContent(w, "Content", marker) : nullptr;
    if (content) content->transform().localRotation = math::Euler({0, 30, 0});
    auto* h = w.Add<LookAtImageMarkerExtension>(marker);
    int found = 0;
    h->markerFound.AddListener([&] { ++found; });
    Activate(w, marker);
    ReportTo(w, marker, S::NoPose);
    ReportTo(w, marker, S::Tracked);
    EXPECT_EQ(1, found);
    EXPECT_TRUE(marker->GetComponent<MeshRenderer>()->enabled());
    if (content) {
      // A turn would have left a multiple of 90, so an unchanged 30 shows that it was skipped.
      EXPECT_NEAR(30, content->transform().localEulerAngles().y, 1e-3);
    }
    // Missing content or a missing camera is passed over silently, unlike a missing image target,
    // which a handler logs.
    EXPECT_TRUE(w.Logs().empty());
  }
}

}  // namespace
}  // namespace gemar::testing
