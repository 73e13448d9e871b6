// A creature of one of the app's scenes under test: the scene loaded, the
// object with the animator found, and a state of its controller played the way
// the creature's behaviour would play it.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/anim/animator.h"
#include "tests/support/test_world.h"

namespace gemar::testing {

// Loads `scene` and finds `creature` (a path) with its Animator; nullptr, with
// a test failure saying what is missing, when the scene, the object or the
// animator is.
inline Animator* LoadCreature(TestWorld& t, const std::string& scene, const std::string& creature) {
  if (!t.Load(scene)) {
    ADD_FAILURE() << scene << " does not load";
    return nullptr;
  }
  GameObject* root = t.world.Find(creature);
  Animator* animator = root ? root->GetComponent<Animator>() : nullptr;
  if (!animator) ADD_FAILURE() << creature << (root ? " has no Animator" : " is not in the scene");
  return animator;
}

// Plays `state` from `normalizedTime`. A controller driven by flags stays in
// a state while that state's flag (the same name, in any case) is the one
// raised, so every other flag is lowered.
inline void PlayState(Animator& animator, const std::string& state, float normalizedTime = 0) {
  auto lower = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  for (const AnimatorParameter& p : animator.controller->parameters)
    if (p.type == ParameterType::Bool) animator.SetBool(p.name, lower(p.name) == lower(state));
  animator.Play(state, 0, normalizedTime);
}

}  // namespace gemar::testing
