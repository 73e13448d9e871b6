/*
 * Fills the type registry with the behaviour classes of the sensations screens, each under a
 * string equal to its class name. One function does all the work on the registry its caller passes
 * in, in a fixed order. Component classes go through Add, while the class tied to animation states
 * has its own call at the end.
 */
#include "sensations/register.h"

#include "platform/reflect/bind.h"
#include "sensations/animate_automatic.h"
#include "sensations/animate_automatic_sub_object.h"
#include "sensations/animate_screen_to_gem.h"
#include "sensations/animate_sensations.h"
#include "sensations/creatures.h"
#include "sensations/sequence_animate_automatic.h"
#include "sensations/showcase_effects.h"
#include "sensations/state_machine_extender.h"
#include "platform/anim/state_behaviour.h"

namespace gemar {

void RegisterSensations(TypeRegistry& registry) {
  // The template argument picks the class and the string is the name stored for it. The compiler
  // does not compare the two, so renaming a class leaves its string as it was.
  registry.Add<AnimateBee>("AnimateBee");
  registry.Add<AnimateBlueMorpho>("AnimateBlueMorpho");
  registry.Add<AnimateCobra>("AnimateCobra");
  registry.Add<AnimateDragon>("AnimateDragon");
  registry.Add<AnimateHummingBird>("AnimateHummingBird");
  registry.Add<AnimateKitten>("AnimateKitten");
  registry.Add<AnimateLadyBug>("AnimateLadyBug");
  registry.Add<AnimateLizzard>("AnimateLizzard");
  registry.Add<AnimateMonarch>("AnimateMonarch");
  registry.Add<AnimateSpider>("AnimateSpider");
  registry.Add<AnimateTurtle>("AnimateTurtle");
  registry.Add<AnimateUnicorn>("AnimateUnicorn");
  registry.Add<AnimateUnicornLove>("AnimateUnicornLove");
  registry.Add<AnimateSensations>("AnimateSensations");
  registry.Add<AnimateWithInfo>("AnimateWithInfo");
  // The companions before AnimateAutomatic, which refers to them.
  registry.Add<SequenceAnimateAutomatic>("SequenceAnimateAutomatic");
  registry.Add<AnimateScreenToGem>("AnimateScreenToGem");
  registry.Add<AnimateAutomatic>("AnimateAutomatic");
  registry.Add<AnimateAutomaticSubObject>("AnimateAutomaticSubObject");
  registry.Add<Switcher>("Switcher");
  registry.Add<PreviewCycle>("PreviewCycle");
  registry.Add<SoundTrigger>("SoundTrigger");
  registry.Add<FlapWingsrScript>("FlapWingsrScript");
  registry.Add<MaterialColorChange>("MaterialColorChange");
  registry.Add<AnimationPlay>("AnimationPlay");
  registry.Add<TimedDestroy>("TimedDestroy");
  registry.Add<ScrollText>("ScrollText");
  // A state behaviour belongs to an animation controller rather than to an object, and its Bind
  // takes a StateBehaviourBuilder, so it does not go through Add.
  RegisterStateBehaviour<StateMachineExtender>("StateMachineExtender");
}

}  // namespace gemar
