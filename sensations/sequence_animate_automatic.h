// Shows its own object for exactly one step of an AnimateAutomatic cycle (the
// step whose id equals `activationId`) and hides it at every other step;
// `objectToHide`, when set, is shown and hidden the other way round.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace gemar {

class SequenceAnimateAutomatic : public Behaviour {
 public:
  int activationId = 0;
  Handle<GameObject> objectToHide;

  void Start() override;
  void Check(int id);
  void Show();
  void Hide();
  static void Bind(TypeBuilder<SequenceAnimateAutomatic>& t);
};

}  // namespace gemar
