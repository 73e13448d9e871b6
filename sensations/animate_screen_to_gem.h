// Moves the marker content between the gem and a place in front of the camera
// when an AnimateAutomatic cycle reaches given steps: `forwardID` sends it to
// `screenPosition`, `backwardID` back to `gemContentPosition`. A move re-parents
// the content under the target anchor and eases it onto the anchor's origin at
// `speed` world units per second; `spiderBabies` shows only once the content
// rests at the screen position.
#pragma once

#include "platform/run/routine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "sensations/caption.h"

namespace gemar {

class AnimateScreenToGem : public Behaviour {
 public:
  int forwardID = 0;
  int backwardID = 0;
  Handle<GameObject> gemContentPosition;
  Handle<GameObject> screenPosition;
  Handle<GameObject> spiderBabies;
  float time = 0;  // progress of the running move, 0 to 1
  float speed = 0.5f;

  void Check(int id);
  // One move onto `target`'s origin; moves are not cancelled and share `time`.
  Routine SwitchPlaces(GameObject* target);
  static void Bind(TypeBuilder<AnimateScreenToGem>& t);

 private:
  void StartMove(const Handle<GameObject>& anchor, const char* field);
  MissingRefs missing_;
};

}  // namespace gemar
