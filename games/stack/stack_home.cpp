/*
 * Shows the saved progress on the home screen and lets the player pick a skin. Each screen's Start
 * loads its own copy of the progress; StackHome only displays it, while StackSkinsScreen keeps it
 * in progress_ with the shown choice in chosen_. Choose turns away an unusable or locked skin;
 * otherwise it updates both, saves the whole progress and has ShowCards redraw. Start must run
 * before Choose, because a save made from an unloaded progress_ would replace the player's records
 * with zeros.
 */
#include "games/stack/stack_home.h"

#include <fmt/format.h>

#include "games/stack/stack_skin.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// Gives null both when the child is absent and when it has no T, so a card may lack a part and the
// callers test for it.
template <class T>
T* Part(GameObject& card, const char* child) {
  Transform* t = card.transform().Find(child);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

void StackHome::Start() {
  StackProgress p = LoadProgress(world());
  bestHeight_ = p.bestHeight;
  // totalRuns decides, not bestHeight: a save with runs but a best of 0 still shows its numbers.
  if (Text* t = bestText.get())
    t->text = p.totalRuns == 0 ? "No tower yet: build one!"
                               : fmt::format("Best height: {}   Best points: {}", p.bestHeight, p.bestPoints);
  else
    missing_.Report(*this, "bestText");
  if (Text* t = skinText.get()) t->text = "Skin: " + (p.chosenSkin.empty() ? std::string("Classic") : p.chosenSkin);
}

void StackHome::Bind(TypeBuilder<StackHome>& t) {
  t.Base<Behaviour>()
      .Required("bestText", &StackHome::bestText)
      .Field("skinText", &StackHome::skinText)
      .State("bestHeight", &StackHome::bestHeight_);
}

// A skin listed in the save stays open even if its unlockValue is raised later; otherwise the
// loaded records must meet the rule.
bool StackSkinsScreen::Unlocked(const StackSkin& skin) const {
  return progress_.HasSkin(skin.skinName) || IsUnlocked(skin.unlockRule, skin.unlockValue, progress_);
}

void StackSkinsScreen::Start() {
  progress_ = LoadProgress(world());
  chosen_ = progress_.chosenSkin;
  // With no saved choice the first usable skin is marked as chosen, on screen only: nothing is
  // saved until a tap.
  if (chosen_.empty())
    for (auto& s : skins)
      if (const StackSkin* skin = s.get(); skin && skin->Usable()) {
        chosen_ = skin->skinName;
        break;
      }
  if (Text* t = chosenText.get()) t->text = "Tap a skin to choose it";
  ShowCards();
}

// Pairs cards and skins by index and stops at the shorter list; a pair with an empty handle keeps
// its present look.
void StackSkinsScreen::ShowCards() {
  for (size_t i = 0; i < cards.size() && i < skins.size(); ++i) {
    GameObject* card = cards[i].get();
    const StackSkin* skin = skins[i].get();
    if (!card || !skin) continue;
    bool open = Unlocked(*skin);
    bool chosen = skin->skinName == chosen_;
    if (Image* panel = card->GetComponent<Image>()) panel->color = chosen ? chosenColor : open ? unlockedColor : lockedColor;
    if (Text* name = Part<Text>(*card, "Name")) name->text = skin->skinName;
    if (Text* rule = Part<Text>(*card, "Rule"))
      rule->text = chosen ? "Chosen" : open ? "Tap to choose" : "Locked: " + skin->Rule();
    // The swatch's blocks show the ramp from the bottom of a tower to the top.
    if (Transform* swatch = card->transform().Find("Swatch")) {
      auto blocks = swatch->gameObject().GetComponentsInChildren<Image>(true);
      for (size_t k = 0; k < blocks.size(); ++k) {
        // Multiplying before dividing spreads the images over the whole ramp: 5 images and a
        // rampLength of 20 give levels 0, 5, 10, 15 and 20. A single image takes level 0, which
        // avoids dividing by zero.
        int level = blocks.size() < 2 ? 0 : static_cast<int>(k) * skin->rampLength / static_cast<int>(blocks.size() - 1);
        blocks[k]->color = skin->BlockColor(level, 0);
      }
    }
  }
}

void StackSkinsScreen::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(skins.size())) return;
  const StackSkin* skin = skins[static_cast<size_t>(index)].get();
  if (!skin || !skin->Usable()) {
    missing_.Report(*this, "skins", fmt::format("entry {} is not a usable skin", index));
    return;
  }
  if (!Unlocked(*skin)) {
    if (Text* t = chosenText.get()) t->text = fmt::format("{} is locked: {}", skin->skinName, skin->Rule());
    return;
  }
  chosen_ = skin->skinName;
  progress_.chosenSkin = chosen_;
  // Records a skin that is open only by its rule, so it stays open from now on; the test keeps
  // duplicates out of the list.
  if (!progress_.HasSkin(chosen_)) progress_.unlockedSkins.push_back(chosen_);
  SaveProgress(world(), progress_);
  if (Text* t = chosenText.get()) t->text = fmt::format("{} chosen!", chosen_);
  ShowCards();
}

void StackSkinsScreen::Bind(TypeBuilder<StackSkinsScreen>& t) {
  t.Base<Behaviour>()
      .Field("skins", &StackSkinsScreen::skins)
      .Field("cards", &StackSkinsScreen::cards)
      .Required("chosenText", &StackSkinsScreen::chosenText)
      .Field("lockedColor", &StackSkinsScreen::lockedColor)
      .Field("unlockedColor", &StackSkinsScreen::unlockedColor)
      .Field("chosenColor", &StackSkinsScreen::chosenColor)
      .State("chosen", &StackSkinsScreen::chosen_)
      .Op("Choose", &StackSkinsScreen::Choose)
      .Check([](const StackSkinsScreen& s, CheckContext& ctx) {
        if (s.cards.size() != s.skins.size())
          ctx.Problem(s, fmt::format("cards has {} entries and skins {}; each skin needs its card", s.cards.size(),
                                     s.skins.size()));
      });
}

}  // namespace gemar
