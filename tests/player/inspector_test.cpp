// The inspector: a field shown as a scene file writes it, an edit typed in the
// panel reaching the running component (numbers, flags, colours, references)
// or refused with the reader's words, and Alt + click picking the nearest
// object whose renderer the screen ray meets.
#include <gtest/gtest.h>

#include "app/player/inspector.h"
#include "platform/reflect/type_info.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

const FieldInfo& FieldOf(const Component& c, const std::string& name) {
  const FieldInfo* f = c.type().FindField(name);
  EXPECT_NE(nullptr, f) << name;
  return *f;
}

TEST(Inspector, AnEditReachesTheRunningComponent) {
  TestWorld t;
  GameObject* obj = t.Make("Main Camera");
  auto* camera = t.Add<Camera>(obj);
  struct Case {
    std::string field, text, shown;
  } cases[] = {
      {"fieldOfView", "42.5", "42.5"},
      {"backgroundColor", "[1, 0, 0.5, 1]", "[1, 0, 0.5, 1]"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_TRUE(EditField(t.world, *camera, FieldOf(*camera, c.field), c.text, error)) << c.field << ": " << error;
    EXPECT_EQ(c.shown, FieldText(*camera, FieldOf(*camera, c.field)));
  }
  EXPECT_FLOAT_EQ(42.5f, camera->fieldOfView);
  EXPECT_FLOAT_EQ(0.5f, camera->backgroundColor.b);
  t.Step();
  EXPECT_FLOAT_EQ(42.5f, camera->fieldOfView);  // the running object keeps it
}

TEST(Inspector, AnEditThatDoesNotFitIsRefusedWithTheReason) {
  TestWorld t;
  auto* camera = t.Add<Camera>(t.Make("Main Camera"));
  camera->fieldOfView = 60;
  for (const char* text : {"wide", "[1, 2", "{a: 1}"}) {
    std::string error;
    EXPECT_FALSE(EditField(t.world, *camera, FieldOf(*camera, "fieldOfView"), text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(Inspector, AClickPicksTheNearestRendererUnderThePointer) {
  TestWorld t;
  GameObject* cam = t.Make("Main Camera");
  cam->tag = "MainCamera";
  t.Add<Camera>(cam);
  auto box = [&](const std::string& name, Vec3 at) {
    GameObject* o = t.Make(name);
    t.Add<MeshRenderer>(o);
    o->transform().SetPosition(at);
    return o;
  };
  box("Far", {0, 0, 8});
  GameObject* near = box("Near", {0, 0, 4});
  box("Aside", {5, 0, 3});
  t.Step();
  Vec2 middle{t.world.options().screenWidth / 2.0f, t.world.options().screenHeight / 2.0f};
  EXPECT_EQ(near, PickObject(t.world, middle));
  EXPECT_EQ(nullptr, PickObject(t.world, {1, 1}));  // the corner sees only empty space
  near->SetActive(false);
  EXPECT_EQ("Far", PickObject(t.world, middle)->name);
}

}  // namespace
}  // namespace gemar::testing
