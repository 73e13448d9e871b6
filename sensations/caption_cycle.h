// The caption cycle shared by the creature behaviours: each creature is a table of
// steps (effects on the model and scene objects, then the caption written) and of
// rows picking a step from the caption read at a press, plus a fallback step.
// The caption is the cycle's whole state; every step is also a bound operation
// (BindSteps), run by RunStep.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"
#include "platform/ui/button.h"
#include "sensations/caption.h"

namespace gemar {

struct CycleEffect {
  enum class Kind { Play, Flag, Activate };
  Kind kind = Kind::Play;
  std::string name;  // the state, the flag, or the object field ("" = the behaviour's own object)
  bool value = true;  // the flag's value, or whether the object becomes active
};
inline CycleEffect PlayState(std::string state) { return {CycleEffect::Kind::Play, std::move(state), true}; }
inline CycleEffect SetFlag(std::string flag, bool value) { return {CycleEffect::Kind::Flag, std::move(flag), value}; }
inline CycleEffect SetObjectActive(std::string objectField, bool active) {
  return {CycleEffect::Kind::Activate, std::move(objectField), active};
}
inline constexpr const char* kOwnObject = "";

struct CycleStep {
  std::string name;                  // the step's operation
  std::vector<CycleEffect> effects;  // in order
  std::string caption;               // written after the effects
  std::string logAfter;              // a log line written after the caption ("" = none)
};

struct CaptionCycle {
  // Where the animation state machine comes from: the behaviour's own object,
  // the object in field `modelField`, or nowhere (the steps only change the caption).
  enum class Model { Own, Field, None };
  Model model = Model::Own;
  std::string modelField;
  std::vector<CycleStep> steps;
  std::vector<std::pair<std::string, std::string>> rows;  // caption read -> step, tried in order
  std::string fallback;      // the step for a caption no row matches; "" = nothing happens
  std::string startCaption;  // written when the behaviour starts ("" = the scene's caption stays)
  std::string startLog;      // logged when the behaviour starts
  std::string pressLog;      // logged at the beginning of every press

  const CycleStep* FindStep(std::string_view name) const;
  // The step a press runs for this caption: the first matching row, else the fallback.
  const CycleStep* StepFor(std::string_view caption) const;
};

class CaptionCycleBehaviour : public Behaviour {
 public:
  Handle<Button> btn;
  Handle<Animator> anim;
  std::string btnText;  // the caption read at the most recent press

  void Start() override;
  // The press handler: reads the caption and runs the step it selects.
  void TaskOnClick();

  // Binds a base member or operation on a creature type's TypeBuilder.
  template <class T, class M>
  static constexpr M T::*Member(M CaptionCycleBehaviour::*m) { return static_cast<M T::*>(m); }
  template <class T>
  static constexpr auto Press() -> void (T::*)() { return static_cast<void (T::*)()>(&CaptionCycleBehaviour::TaskOnClick); }
  // Binds every step of the creature type's table (T::Table()) as an operation of its name.
  template <class T>
  static TypeBuilder<T>& BindSteps(TypeBuilder<T>& t) {
    for (const CycleStep& step : T::Table().steps)
      t.Op(step.name, [name = step.name](T& self) { self.RunStep(name); });
    return t;
  }

 protected:
  virtual const CaptionCycle& Cycle() const = 0;
  // The creature's object field of that name, or nullptr when it has none.
  virtual Handle<GameObject>* ObjectField(std::string_view name);
  // Runs the named step of the table: what each step operation does.
  void RunStep(std::string_view name);

 private:
  void Apply(const CycleStep& step);
  GameObject* EffectObject(std::string_view field);
  Animator* Model();
  Text* Label();

  MissingRefs missing_;
};

}  // namespace gemar
