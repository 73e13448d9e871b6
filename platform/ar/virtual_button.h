// A virtual button: a rectangle of a marker image that the tracker watches. It
// sits on the marker object or under it; the tracker reports it pressed when a
// finger covers the rectangle and released when it is seen again, and the
// handlers added here hear both, with the button. A disabled button (component
// or object) reports nothing and starts released when it is enabled again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace gemar {

class VirtualButton : public Component {
 public:
  using Handler = std::function<void(VirtualButton&)>;

  std::string buttonName;      // the name the tracker reports it by
  Vec4 rect{0, 0, 0.1f, 0.1f};  // x, y, width, height on the marker image, fractions of its size from the top-left

  bool pressed() const { return pressed_; }
  // Both handlers (either may be empty) end with `owner`.
  void AddHandler(const Object* owner, Handler onPressed, Handler onReleased);
  void RemoveHandler(const Object* owner);
  // Called by the tracker: a change of state reaches the handlers; the same
  // state again, or any report while disabled, changes nothing.
  void Report(bool pressed);

  void OnDisable() override { pressed_ = false; }

  static void Bind(TypeBuilder<VirtualButton>& t);

 private:
  struct Entry {
    const Object* owner;
    Handle<Object> alive;
    Handler onPressed, onReleased;
  };
  bool pressed_ = false;
  std::vector<Entry> handlers_;
};

}  // namespace gemar
