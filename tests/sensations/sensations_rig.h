// Building blocks for the creature tests: the small controllers kept under
// tests/fixtures/sensations/controllers, an Animator running one of them, and
// an on-screen button whose caption label sits on a child, as in the scenes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "tests/support/test_world.h"

namespace gemar::testing {

inline ControllerRef FixtureController(const std::string& name) {
  std::string relative = "controllers/" + name + ".yaml";
  std::string error;
  auto c = AnimatorController::Load(std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/sensations/" + relative, relative,
                                    error);
  EXPECT_TRUE(c) << error;
  return c;
}

inline Animator* AddAnimator(TestWorld& w, GameObject* obj, const std::string& controller) {
  Animator* a = w.Add<Animator>(obj);
  a->controller = FixtureController(controller);
  return a;
}

struct CaptionButton {
  GameObject* obj = nullptr;
  Button* button = nullptr;
  Text* label = nullptr;
  std::string caption() const { return label->text; }
  // A real click: press and release on the button's centre.
  void Click(TestWorld& w) const { w.Tap(*w.world.ui().ScreenCenterOf(*obj)); }
};

// A canvas with one button at the top of the screen; its caption is on the
// child "Text", below an image that carries no text.
inline CaptionButton MakeButton(TestWorld& w, const std::string& caption) {
  GameObject* canvas = w.Make("Canvas");
  w.Add<Canvas>(canvas);
  CaptionButton b;
  b.obj = w.Make("Button", canvas);
  w.Add<RectTransform>(b.obj)->rect = {340, 1600, 400, 200};
  w.Add<Image>(b.obj);
  b.button = w.Add<Button>(b.obj);
  GameObject* icon = w.Make("Icon", b.obj);
  w.Add<Image>(icon)->raycastTarget = false;
  GameObject* text = w.Make("Text", b.obj);
  b.label = w.Add<Text>(text);
  b.label->text = caption;
  return b;
}

// A point on the screen far from the button.
inline Vec2 EmptyScreen() { return {100, 100}; }

}  // namespace gemar::testing
