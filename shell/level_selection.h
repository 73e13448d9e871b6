// A level-select screen: its buttons load a scene by build index, and opening
// the screen starts a new game with the shared score back at 0.
#pragma once

#include "platform/scene/behaviour.h"

namespace gemar {

class LevelSelection : public Behaviour {
 public:
  void Start() override;
  void SelectLevel(int id);

  static void Bind(TypeBuilder<LevelSelection>& t);
};

}  // namespace gemar
