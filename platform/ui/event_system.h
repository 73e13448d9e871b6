// The UI event system: at the input phase it hit-tests the pointer against the
// canvases (the topmost graphic wins: higher sorting order, then later in the
// hierarchy), presses the button under it, clicks it when the pointer is
// released over the same button, and keeps the selected control.
#pragma once

#include <optional>

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace gemar {

class Button;
class GameObject;
class Graphic;
class World;

class EventSystem {
 public:
  explicit EventSystem(World& world) : world_(world) {}

  void Process();

  // The topmost graphic under a screen point (pixels, origin bottom-left).
  Graphic* RaycastTop(Vec2 screen) const;
  // The button that a press at this point would reach, or nullptr.
  Button* ButtonAt(Vec2 screen) const;
  // Whether the pointer is over any graphic of a canvas.
  bool IsPointerOverGameObject() const;
  // The centre of an object's rectangle in screen pixels, if it is on a canvas.
  std::optional<Vec2> ScreenCenterOf(const GameObject& obj) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  Vec2 ScreenToCanvas(Vec2 screen) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* obj) { selected_ = obj; }

 private:
  World& world_;
  Handle<Button> pressed_;
  Handle<GameObject> selected_;
};

}  // namespace gemar
