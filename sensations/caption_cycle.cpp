/*
 * Drives a creature's table of steps from the caption on its button. A press reads the label,
 * StepFor turns that text into a step, and Apply runs the step's effects and writes its caption,
 * which the next press reads in turn, so no step index is kept. RunStep enters at Apply by step
 * name and skips the caption lookup. A missing reference is reported and only its own effect is
 * skipped.
 */
#include "sensations/caption_cycle.h"

#include "platform/run/world.h"
#include "platform/ui/canvas.h"

namespace gemar {

// The first step of that name wins. The result points into `steps`, so the table must outlive its
// use.
const CycleStep* CaptionCycle::FindStep(std::string_view name) const {
  for (auto& s : steps)
    if (s.name == name) return &s;
  return nullptr;
}

const CycleStep* CaptionCycle::StepFor(std::string_view caption) const {
  // The comparison is exact, so "Fly" and "FLY" are different captions. A matching row ends the
  // search even if its step does not exist; the fallback is then not tried.
  for (auto& [read, step] : rows)
    if (read == caption) return FindStep(step);
  return fallback.empty() ? nullptr : FindStep(fallback);
}

Handle<GameObject>* CaptionCycleBehaviour::ObjectField(std::string_view) { return nullptr; }

void CaptionCycleBehaviour::Start() {
  const CaptionCycle& cycle = Cycle();
  // With Model::None neither branch runs and `anim` keeps the value it had.
  if (cycle.model == CaptionCycle::Model::Own) {
    anim = gameObject().GetComponent<Animator>();
    if (!anim) missing_.Report(*this, "anim", "is missing: this object has no Animator, so no state is played");
  } else if (cycle.model == CaptionCycle::Model::Field) {
    Handle<GameObject>* field = ObjectField(cycle.modelField);
    // An unknown field name and an unset handle end in the same report.
    if (GameObject* model = field ? field->get() : nullptr) {
      anim = model->GetComponent<Animator>();
      if (!anim) missing_.Report(*this, cycle.modelField, "has no Animator, so no state is played");
    } else {
      missing_.Report(*this, cycle.modelField, "is not set, so no state is played");
    }
  }
  // The listener belongs to this behaviour, not to its object's activity: the
  // bee hides its own object and the next press must still bring it back.
  if (Button* b = btn.get()) b->onClick.AddListener(this, [this] { TaskOnClick(); });
  else missing_.Report(*this, "btn", "is not set, so no press reaches this behaviour");
  if (!cycle.startCaption.empty())
    if (Text* label = Label()) label->text = cycle.startCaption;
  if (!cycle.startLog.empty()) world().log().Write(cycle.startLog);
}

void CaptionCycleBehaviour::TaskOnClick() {
  const CaptionCycle& cycle = Cycle();
  if (!cycle.pressLog.empty()) world().log().Write(cycle.pressLog);
  Text* label = Label();
  // A missing label reads as an empty caption, which normally leads to the fallback step.
  btnText = label ? label->text : std::string();
  if (const CycleStep* step = cycle.StepFor(btnText)) Apply(*step);
}

void CaptionCycleBehaviour::RunStep(std::string_view name) {
  if (const CycleStep* step = Cycle().FindStep(name)) Apply(*step);
}

void CaptionCycleBehaviour::Apply(const CycleStep& step) {
  for (const CycleEffect& e : step.effects) {
    switch (e.kind) {
      case CycleEffect::Kind::Play:
        if (Animator* a = Model()) a->Play(e.name);
        break;
      case CycleEffect::Kind::Flag:
        if (Animator* a = Model()) a->SetBool(e.name, e.value);
        break;
      case CycleEffect::Kind::Activate:
        if (GameObject* obj = EffectObject(e.name)) obj->SetActive(e.value);
        break;
    }
  }
  // Written even if an effect was skipped, so the cycle still advances on a creature with missing
  // references.
  if (Text* label = Label()) label->text = step.caption;
  if (!step.logAfter.empty()) world().log().Write(step.logAfter);
}

GameObject* CaptionCycleBehaviour::EffectObject(std::string_view field) {
  if (field.empty()) return &gameObject();
  Handle<GameObject>* h = ObjectField(field);
  GameObject* obj = h ? h->get() : nullptr;
  if (!obj) missing_.Report(*this, field, "is not set, so it is not switched");
  return obj;
}

Animator* CaptionCycleBehaviour::Model() {
  Animator* a = anim.get();
  if (!a) {
    const CaptionCycle& cycle = Cycle();
    // Same key as the report at start, so one line says it.
    std::string_view field = cycle.model == CaptionCycle::Model::Field ? std::string_view(cycle.modelField) : "anim";
    missing_.Report(*this, field, "has no Animator to play on");
  }
  return a;
}

Text* CaptionCycleBehaviour::Label() {
  Button* b = btn.get();
  if (!b) {
    missing_.Report(*this, "btn", "is not set, so there is no caption");
    return nullptr;
  }
  Text* label = CaptionLabel(*b);
  if (!label) missing_.Report(*this, "btn", "has no Text label, so there is no caption");
  return label;
}

}  // namespace gemar
