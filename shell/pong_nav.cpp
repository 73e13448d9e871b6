/*
 * Sends five operations to fixed scene paths through LoadPath. The paths are literals in the code,
 * not fields set in a scene, so moving or renaming one of these scenes means editing its line
 * here.
 */
#include "shell/pong_nav.h"

#include "platform/reflect/bind.h"
#include "shell/scene_nav.h"

namespace gemar {

void PongNav::PongHome() { LoadPath(*this, "Scenes/Pong/01 - Home"); }
void PongNav::PongEasy() { LoadPath(*this, "Scenes/Pong/01 - Easy"); }
void PongNav::PongMedium() { LoadPath(*this, "Scenes/Pong/02 - Medium"); }
void PongNav::PongHard() { LoadPath(*this, "Scenes/Pong/03 - Hard"); }
// "00 - Home", without the " 1" of the hub that the other home controls load.
void PongNav::MasterHome() { LoadPath(*this, "Scenes/GlobalHome/00 - Home"); }

void PongNav::Bind(TypeBuilder<PongNav>& t) {
  t.Base<Behaviour>()
      .Op("PongHome", &PongNav::PongHome)
      .Op("PongEasy", &PongNav::PongEasy)
      .Op("PongMedium", &PongNav::PongMedium)
      .Op("PongHard", &PongNav::PongHard)
      .Op("MasterHome", &PongNav::MasterHome);
}

}  // namespace gemar
