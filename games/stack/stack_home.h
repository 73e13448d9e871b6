// The Gem Stack screens around the game: its home, which shows the best
// height from the save file, and the skins screen, one card per skin (name,
// colours, and the rule that unlocks it while locked); a tap on an unlocked
// card chooses that skin and saves the choice.
#pragma once

#include <vector>

#include "games/stack/stack_save.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"
#include "platform/ui/canvas.h"

namespace gemar {

class StackSkin;

class StackHome : public Behaviour {
 public:
  Handle<Text> bestText;
  Handle<Text> skinText;  // optional: the chosen skin

  void Start() override;
  static void Bind(TypeBuilder<StackHome>& t);

 private:
  int bestHeight_ = 0;
  MissingRefs missing_;
};

class StackSkinsScreen : public Behaviour {
 public:
  std::vector<Handle<StackSkin>> skins;
  // One card per skin, in the same order: a panel with the children "Name" and
  // "Rule" (texts) and "Swatch", whose images take the skin's ramp in order.
  std::vector<Handle<GameObject>> cards;
  Handle<Text> chosenText;
  Color lockedColor{0.55f, 0.55f, 0.6f, 1};
  Color unlockedColor{1, 0.84f, 0.36f, 1};
  Color chosenColor{0.55f, 0.9f, 0.45f, 1};

  void Start() override;
  // The card at `index` was tapped.
  void Choose(int index);
  bool Unlocked(const StackSkin& skin) const;

  static void Bind(TypeBuilder<StackSkinsScreen>& t);

 private:
  void ShowCards();
  StackProgress progress_;
  std::string chosen_;
  MissingRefs missing_;
};

}  // namespace gemar
