// A drop-down list: a caption showing the chosen option's label, and a list of
// option items that a click opens. While open, the list lies over every other
// widget: a click on an item chooses it (onValueChanged hears the new index
// when it changes), closes the list and updates captionText; a click anywhere
// else only closes it. The object needs a Graphic (an Image) to catch the pointer.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/value_listeners.h"

namespace gemar {

class Dropdown : public Component {
 public:
  std::vector<std::string> options;
  int value = 0;
  Handle<Text> captionText;
  bool interactable = true;
  ValueListeners<int> onValueChanged;
  Color itemColor{1, 1, 1, 1};
  Color itemTextColor{0.1f, 0.1f, 0.1f, 1};
  Color chosenItemColor{0.8f, 0.88f, 1, 1};

  // Clamped to the options; the caption follows; listeners hear a change.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  // The chosen option's label ("" without options).
  const std::string& shownText() const { return shown_; }
  bool expanded() const { return expanded_; }

  // What a click on the caption does: opens the list, or closes an open one.
  void Click();
  void Show();
  void Hide();
  // An item of the open list, in canvas units: below the caption, each as tall
  // as the caption; above it instead when the list would leave the canvas.
  Vec4 ItemRect(int index) const;
  // The item under a canvas point, or -1.
  int ItemAt(Vec2 canvasPoint) const;
  // Chooses an item of the list and closes it.
  void Choose(int index);

  void Awake() override;
  void OnDisable() override;
  static void Bind(TypeBuilder<Dropdown>& t);

 private:
  void Set(int v, bool notify);
  void RefreshShownValue();
  bool expanded_ = false;
  std::string shown_;
};

}  // namespace gemar
