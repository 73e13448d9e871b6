/*
 * Steps a creature model through its animation clips, one per button press, and writes the clip's
 * name on the button. Start finds the model's animator, subscribes to the button and copies the
 * clip names; a press then moves `counter`, looks up the name at that index, plays it and captions
 * it. The name list is empty until Start has run, so earlier presses find nothing to play. Both
 * behaviours share the helpers below and differ in where the counter wraps, in the animator
 * restart and in the information panel.
 */
#include "sensations/animate_sensations.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// Both generic behaviours start alike: the model's animator, the press handler
// on the button, and the clip names read once.
template <class B>
void StartGeneric(B& self, MissingRefs& missing) {
  if (GameObject* model = self.AnimateModel.get()) {
    self.anim = model->template GetComponent<Animator>();
    if (!self.anim) missing.Report(self, "AnimateModel", "has no Animator, so no clip is played");
  } else {
    missing.Report(self, "AnimateModel", "is not set, so no clip is played");
  }
  // Rebuilt from empty, so a repeated Start does not list the clips twice. Without an animator the
  // list stays empty.
  self.animationClips.clear();
  if (Animator* a = self.anim.get())
    for (const AnimationClip& clip : a->animationClips()) self.animationClips.push_back(clip.name);
  // Only reported when there is an animator; its absence has been reported above.
  if (self.animationClips.empty() && self.anim)
    missing.Report(self, "anim", "has a controller without clips, so presses play nothing");
  if (Button* b = self.btn.get()) b->onClick.AddListener(&self, [&self] { self.TaskOnClick(); });
  else missing.Report(self, "btn", "is not set, so no press reaches this behaviour");
}

// The counter moves on while it is below `last`, else starts again at 0.
void Advance(int& counter, int last) { counter = counter < last ? counter + 1 : 0; }

const std::string* ClipName(const std::vector<std::string>& clips, int index) {
  // An empty list rejects index 0 too. The result points into `clips` and holds only while that
  // vector is unchanged.
  if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
  return &clips[static_cast<size_t>(index)];
}

void WriteCaption(Component& self, const Handle<Button>& btn, const std::string& caption, MissingRefs& missing) {
  Button* b = btn.get();
  // The label is looked up at each call, and a missing button and a missing label are reported
  // with different words.
  Text* label = b ? CaptionLabel(*b) : nullptr;
  if (label) label->text = caption;
  else missing.Report(self, "btn", b ? "has no Text label, so there is no caption" : "is not set, so there is no caption");
}

}  // namespace

void AnimateSensations::Start() { StartGeneric(*this, missing_); }

// With 3 clips `last` is 2 and the counter runs 0, 1, 2, 0, so the first press plays clip 1. With
// no clips `last` is -1 and the counter is set to 0.
void AnimateSensations::IncreaseCounter() { Advance(counter, static_cast<int>(animationClips.size()) - 1); }

void AnimateSensations::TaskOnClick() {
  IncreaseCounter();
  const std::string* name = ClipName(animationClips, counter);
  // Without clips there is nothing to name or play; the counter still moves.
  if (!name) return;
  animationName = *name;
  if (Animator* a = anim.get()) {
    // Off and on again: the model starts the state afresh.
    a->SetEnabled(false);
    a->SetEnabled(true);
    a->Play(animationName);
  }
  WriteCaption(*this, btn, animationName, missing_);
}

void AnimateSensations::Bind(TypeBuilder<AnimateSensations>& t) {
  t.Base<Behaviour>()
      .Required("AnimateModel", &AnimateSensations::AnimateModel)
      .Required("btn", &AnimateSensations::btn)
      .State("anim", &AnimateSensations::anim)
      .State("animationClips", &AnimateSensations::animationClips)
      .State("counter", &AnimateSensations::counter)
      .State("animationName", &AnimateSensations::animationName)
      .Op("TaskOnClick", &AnimateSensations::TaskOnClick)
      .Op("IncreaseCounter", &AnimateSensations::IncreaseCounter);
}

void AnimateWithInfo::Start() { StartGeneric(*this, missing_); }

// Wraps one clip earlier: with 4 clips `last` is 2, the counter runs 0, 1, 2, 0 and no press
// reaches clip 3. With 1 or 2 clips it stays at 0.
void AnimateWithInfo::IncreaseCounter() { Advance(counter, static_cast<int>(animationClips.size()) - 2); }

// There is no early return without clips, so the panel below is still updated.
void AnimateWithInfo::TaskOnClick() {
  IncreaseCounter();
  if (const std::string* name = ClipName(animationClips, counter)) {
    animationName = *name;
    if (Animator* a = anim.get()) a->Play(animationName);
    WriteCaption(*this, btn, animationName, missing_);
  }
  // The panel shows the action's text when there is a label for it.
  Text* info = counter < static_cast<int>(textInfo.size()) ? textInfo[static_cast<size_t>(counter)].get() : nullptr;
  // `textInfo` runs parallel to the clips. With two labels and `counter` at 2 there is no entry,
  // so the gap is reported and the panel keeps its previous text.
  Text* shown = currentText.get();
  if (!shown) missing_.Report(*this, "currentText", "is not set, so no information is shown");
  else if (!info) missing_.Report(*this, "textInfo", "has no label for action " + std::to_string(counter));
  if (shown && info) shown->text = info->text;
}

void AnimateWithInfo::Bind(TypeBuilder<AnimateWithInfo>& t) {
  t.Base<Behaviour>()
      .Required("AnimateModel", &AnimateWithInfo::AnimateModel)
      .Required("btn", &AnimateWithInfo::btn)
      .Required("currentText", &AnimateWithInfo::currentText)
      .Required("textInfo", &AnimateWithInfo::textInfo)
      .State("anim", &AnimateWithInfo::anim)
      .State("animationClips", &AnimateWithInfo::animationClips)
      .State("counter", &AnimateWithInfo::counter)
      .State("animationName", &AnimateWithInfo::animationName)
      .Op("TaskOnClick", &AnimateWithInfo::TaskOnClick)
      .Op("IncreaseCounter", &AnimateWithInfo::IncreaseCounter);
}

}  // namespace gemar
