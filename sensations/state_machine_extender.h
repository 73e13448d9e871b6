// Effects tied to a state of a model's animation controller (a state behaviour
// named in the controller file): on entering the state an effect template is
// spawned on the model and an object is shown, a material fades to a new
// colour over one second while the state lasts, and leaving the state hides the
// object and removes the effect. The controller is shared by every model that
// uses it, so the effect and the object are named, and found from the model:
//   behaviours: [{type: StateMachineExtender, particleTemplate: FireBreath,
//                 objectToEnable: "Glow", material: {asset: "materials/x.yaml"}, newColor: [1, 0, 0, 1]}]
#pragma once

#include <string>

#include "platform/anim/state_behaviour.h"
#include "platform/render/material.h"
#include "platform/scene/game_object.h"

namespace gemar {

class StateMachineExtender : public StateMachineBehaviour {
 public:
  MaterialRef material;
  Color newColor{1, 1, 1, 1};
  float time = 1;
  Color tmpColor{1, 1, 1, 1};
  std::string particleTemplate;  // a template of the model's scene, by name
  std::string objectToEnable;    // an object under the model, by path
  Handle<GameObject> spawnedParticles;

  void OnStateEnter(Animator& animator, int layer) override;
  void OnStateUpdate(Animator& animator, int layer) override;
  void OnStateExit(Animator& animator, int layer) override;
  static void Bind(StateBehaviourBuilder<StateMachineExtender>& t);
};

}  // namespace gemar
