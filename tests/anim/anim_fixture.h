// Shared pieces of the animator tests: a state behaviour that writes its calls into a
// journal, the fixture controller under tests/fixtures/anim/, and a world with one
// animated object carrying a Probe (which receives the clip events).
#pragma once

#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/state_behaviour.h"
#include "tests/support/probe.h"
#include "tests/support/test_world.h"

namespace gemar::testing {

// Writes "<object>.<tag>.<Step> <layer> #<calls of this instance>".
class JournalState : public StateMachineBehaviour {
 public:
  std::string tag;
  int count = 0;
  Handle<GameObject> target;

  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  void Note(Animator& a, int layer, const char* step) {
    ++count;
    Journal().push_back(a.gameObject().name + "." + tag + "." + step + " " + std::to_string(layer) + " #" +
                        std::to_string(count) + (target ? " @" + target->name : ""));
  }
  void OnStateEnter(Animator& a, int layer) override { Note(a, layer, "Enter"); }
  void OnStateUpdate(Animator& a, int layer) override { Note(a, layer, "Update"); }
  void OnStateExit(Animator& a, int layer) override { Note(a, layer, "Exit"); }
  static void Bind(StateBehaviourBuilder<JournalState>& t) {
    t.Field("tag", &JournalState::tag).Field("count", &JournalState::count).Field("target", &JournalState::target);
  }
};

inline std::string AnimFixture() { return std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/anim"; }

inline WorldOptions AnimOptions() {
  WorldOptions o = RepoOptions("tests/fixtures/anim");
  o.assetsDir = AnimFixture() + "/assets";
  return o;
}

// The fixture controller; the state behaviour type it names is registered first.
inline ControllerRef CreatureController() {
  RegisterStateBehaviour<JournalState>("JournalState");
  std::string error;
  auto c = AnimatorController::Load(AnimFixture() + "/assets/controllers/creature.yaml", "controllers/creature.yaml",
                                    error);
  EXPECT_NE(nullptr, c) << error;
  return c;
}

// A world with "Bee": an Animator running the fixture controller and a Probe.
struct AnimWorld {
  AnimWorld() {
    Probe::Reset();
    JournalState::Journal().clear();
    bee = t.Make("Bee");
    anim = t.Add<Animator>(bee);
    anim->controller = CreatureController();
    probe = t.Add<Probe>(bee);
  }
  ~AnimWorld() { Probe::Reset(); }
  // Frames of a quarter second: clip times are crossed at exact binary fractions.
  void Step(int frames = 1) { t.Step(frames, 0.25f); }
  // The state lines' states, and the parameter lines as "name=value".
  std::vector<std::string> States() const { return Lines("state", "state"); }
  std::vector<std::string> Params() const { return Lines("parameter", "parameter", "value"); }
  std::vector<std::string> Lines(const std::string& has, const std::string& field, const std::string& second = "") const {
    std::vector<std::string> out;
    for (auto& e : t.world.trace().events())
      if (e.kind == "anim" && !e.Get(has).empty())
        out.push_back(second.empty() ? e.Get(field) : e.Get(field) + "=" + e.Get(second));
    return out;
  }

  TestWorld t{ProbeRegistry(), AnimOptions()};
  GameObject* bee = nullptr;
  Animator* anim = nullptr;
  Probe* probe = nullptr;
};

}  // namespace gemar::testing
