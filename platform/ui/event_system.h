// The UI event system: at the input phase it hit-tests the pointer against the
// canvases (the topmost graphic wins: higher sorting order, then later in the
// hierarchy), presses the control under it (button, switch, drop-down, slider),
// clicks it when the pointer is released over the same control, drags a
// pressed slider while the pointer is held, and keeps the selected control.
// An open drop-down list lies over everything: a press on one of its items
// chooses it on release, a press anywhere else only closes the list. A press
// on a scroll window (and nothing nearer) drags its content while held.
#pragma once

#include <optional>

#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace gemar {

class Button;
class Component;
class Dropdown;
class ScrollRect;
class Slider;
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
  // The control (Button, Toggle, Dropdown, Slider or ScrollRect) a press at this point
  // reaches: the nearest one above the topmost graphic; nullptr when there is
  // none or it is not interactable.
  Component* ControlAt(Vec2 screen) const;
  // The drop-down whose list is open, if any.
  Dropdown* OpenDropdown() const;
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
  void Press(Vec2 screen);
  void Release(Vec2 screen);
  Handle<Button> pressed_;
  Handle<Component> pressedControl_;  // a switch or drop-down caption waiting for its release
  Handle<Slider> dragged_;
  Handle<ScrollRect> scrolled_;       // a scroll window being dragged, and the pointer's last canvas point
  Vec2 scrollFrom_{0, 0};
  Handle<Dropdown> listPressed_;      // an open list pressed on one of its items
  int listItemPressed_ = -1;
  Handle<GameObject> selected_;
};

}  // namespace gemar
