// A six-button navigation bar whose targets are set in the scene: each
// operation loads the scene path or name of its field.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"

namespace gemar {

class NavPaths : public Behaviour {
 public:
  std::string scenePathOne;
  std::string scenePathTwo;
  std::string scenePathThree;
  std::string scenePathFour;
  std::string scenePathFive;
  std::string scenePathSix;

  void SceneOne();
  void SceneTwo();
  void SceneThree();
  void SceneFour();
  void SceneFive();
  void SceneSix();

  static void Bind(TypeBuilder<NavPaths>& t);
};

}  // namespace gemar
