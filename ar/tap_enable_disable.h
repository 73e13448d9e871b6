// TapEnableDisable: its object's direct children shown one at a time, the next
// on every tap anywhere on the screen that does not land on an on-screen
// control (0, 1, 2, …, wrapping). Until the first tap they keep their state
// from the scene; an object without children ignores taps.
#pragma once

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace gemar {

class TapEnableDisable : public Behaviour {
 public:
  static void Bind(TypeBuilder<TapEnableDisable>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowNew();
  std::vector<Handle<GameObject>> showItem;
  int counter = -1;
};

}  // namespace gemar
