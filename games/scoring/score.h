// The simple on-screen counter of the arcade games: "<prefix>: <value>". Every
// `modValue`-th point (the step growing by 5 each time) it can ask a
// SpawnManager for a surprise spawn in front of the camera.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"
#include "platform/ui/canvas.h"

namespace gemar {

class SpawnManager;

class Score : public Behaviour {
 public:
  static constexpr int kModStep = 5;

  int value = 0;
  std::string scorePrefix;
  Handle<Text> scoreText;
  int modValue = 0;
  Handle<SpawnManager> spawnManager;  // optional

  void IncreaseScore();
  void DecreaseHitCount();
  void CheckMod();

  static void Bind(TypeBuilder<Score>& t);

 private:
  void ShowValue();
  MissingRefs missing_;
};

}  // namespace gemar
