/*
 * Carries out a state's effects in three callbacks. Entering notes the material's present colour,
 * spawns the template copy and shows the named object, updates blend the colour, and leaving
 * undoes the copy and the object. The callbacks share `time`, which entering resets to 0, and a
 * handle to the copy.
 */
#include "sensations/state_machine_extender.h"

#include "platform/run/world.h"

namespace gemar {

namespace {

// The first template of that name wins.
GameObject* FindTemplate(World& world, const std::string& name) {
  for (auto& t : world.templates())
    if (t->name == name) return t.get();
  return nullptr;
}

GameObject* Below(GameObject& model, const std::string& path) {
  if (path.empty()) return nullptr;
  Transform* t = model.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

void StateMachineExtender::OnStateEnter(Animator& animator, int) {
  time = 0;
  // Leaving the state does not put the old colour back, so a later entry fades from whatever
  // colour the material has by then.
  if (material) tmpColor = material->color;
  World& world = animator.world();
  GameObject& model = animator.gameObject();
  // Entered again before leaving: the earlier copy goes first, so none is left behind.
  if (GameObject* old = spawnedParticles.get()) world.Destroy(old);
  spawnedParticles = nullptr;
  if (!particleTemplate.empty()) {
    if (GameObject* t = FindTemplate(world, particleTemplate)) {
      GameObject* copy = world.Instantiate(*t, &model.transform());
      copy->transform().localPosition = {0, 0, 0};
      copy->transform().localRotation = math::Identity();
      spawnedParticles = copy;
    } else {
      world.log().Warning("StateMachineExtender: no template named \"" + particleTemplate + "\"", model.Path());
    }
  }
  if (GameObject* obj = Below(model, objectToEnable)) obj->SetActive(true);
}

void StateMachineExtender::OnStateUpdate(Animator& animator, int) {
  // `time` begins at 1, so updates before the first entry change nothing. The last step may
  // overshoot: 0.98 plus 0.05 passes 1.03 to Lerp, and the next call stops here.
  if (time >= 1) return;
  time += animator.world().time().deltaTime;
  if (material) material->color = math::Lerp(tmpColor, newColor, time);
}

void StateMachineExtender::OnStateExit(Animator& animator, int) {
  if (GameObject* obj = Below(animator.gameObject(), objectToEnable)) obj->SetActive(false);
  if (GameObject* copy = spawnedParticles.get()) animator.world().Destroy(copy);
  spawnedParticles = nullptr;
}

void StateMachineExtender::Bind(StateBehaviourBuilder<StateMachineExtender>& t) {
  t.Field("material", &StateMachineExtender::material)
      .Field("newColor", &StateMachineExtender::newColor)
      .Field("particleTemplate", &StateMachineExtender::particleTemplate)
      .Field("objectToEnable", &StateMachineExtender::objectToEnable);
}

}  // namespace gemar
