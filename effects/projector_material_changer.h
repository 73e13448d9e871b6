// An animated projector material: in opacity mode "_Opacity" fades (in and out
// with PlusAndMinus) over `Timer` seconds; in circle mode "_MoveCirle" grows
// from 0.01 to 4 over `Timer` seconds and shrinks back over as long. The
// projector's material is made this object's own copy first.
#pragma once

#include "platform/render/projector.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class ProjectorMaterialChanger : public Behaviour {
 public:
  float Timer = 2;
  bool opacity = false;
  bool PlusAndMinus = false;
  static void Bind(TypeBuilder<ProjectorMaterialChanger>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  Material* Mat();
  float value = 0.01f;
  float TimeRate = 0;
  float TimerPlus = 0;
  float TimerMinus = 0;
  bool Undo = false;
  Handle<Projector> projector_;
};

}  // namespace gemar
