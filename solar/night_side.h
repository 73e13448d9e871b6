// The Earth's night side: RevealNightEarthTexture keeps the object named
// "RevealingLight" 4.3 units in front of the Earth (+z) and hands its place and
// direction to the Earth's material ("_LightPos", "_LightDir"), whose night
// picture shows where that light does not reach. RevealingLightRotation keeps
// its object's world rotation as it started, whatever its parents do.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class RevealNightEarthTexture : public Behaviour {
 public:
  Handle<GameObject> tfLight;

  void Start() override;
  void Update() override;
  static void Bind(TypeBuilder<RevealNightEarthTexture>& t);
};

class RevealingLightRotation : public Behaviour {
 public:
  Quat initRotation{1, 0, 0, 0};

  void Start() override;
  void LateUpdate() override;
  static void Bind(TypeBuilder<RevealingLightRotation>& t);
};

}  // namespace gemar
