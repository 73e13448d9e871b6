// The navigation of the second set of Pong screens (under Scenes/Pong/): its
// home, the three difficulty levels and the way back to the home hub.
#pragma once

#include "platform/scene/behaviour.h"

namespace gemar {

class PongNav : public Behaviour {
 public:
  void PongHome();
  void PongEasy();
  void PongMedium();
  void PongHard();
  void MasterHome();

  static void Bind(TypeBuilder<PongNav>& t);
};

}  // namespace gemar
