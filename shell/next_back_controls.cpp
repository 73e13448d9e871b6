/*
 * Connects next and back buttons to scene loads for three behaviours. Each Start hands its buttons
 * and member functions to Wire, and a click then runs the function, which calls LoadNeighbour with
 * +1 or -1. The same functions are registered as operations, so they can also run without a click.
 * The checks in Bind repeat these offsets, so the two must change together.
 */
#include "shell/next_back_controls.h"

#include "platform/reflect/bind.h"
#include "shell/scene_nav.h"

namespace gemar {

namespace {

// The listener is owned by the behaviour, so a click after the behaviour is
// gone calls nothing.
template <class B>
void Wire(B& owner, const Handle<Button>& button, void (B::*op)()) {
  // The lambda holds the owner by reference, so registering it under `&owner` is what keeps it
  // from outliving that object.
  if (Button* b = button.get()) b->onClick.AddListener(&owner, [&owner, op] { (owner.*op)(); });
}

}  // namespace

void LoadNextSceneScript::Start() {
  Wire(*this, nextBtn, &LoadNextSceneScript::GoToNextLevel);
  Wire(*this, backBtn, &LoadNextSceneScript::GoToLastLevel);
}
// From build index 4 this asks for 5, and GoToLastLevel for 3.
void LoadNextSceneScript::GoToNextLevel() { LoadNeighbour(*this, +1); }
void LoadNextSceneScript::GoToLastLevel() { LoadNeighbour(*this, -1); }
void LoadNextSceneScript::GoHome() { LoadPath(*this, "Scenes/GlobalHome/00 - Home 1"); }

void LoadNextSceneScript::Bind(TypeBuilder<LoadNextSceneScript>& t) {
  t.Base<Behaviour>()
      .Required("nextBtn", &LoadNextSceneScript::nextBtn)
      .Required("backBtn", &LoadNextSceneScript::backBtn)
      .Op("GoToNextLevel", &LoadNextSceneScript::GoToNextLevel)
      .Op("GoToLastLevel", &LoadNextSceneScript::GoToLastLevel)
      .Op("GoHome", &LoadNextSceneScript::GoHome)
      .Check([](const LoadNextSceneScript& s, CheckContext& ctx) {
        // Only an assigned button is checked, so the last scene of the list draws no neighbour
        // problem for a next button it lacks.
        if (s.nextBtn.assigned()) CheckNeighbour(s, ctx, "nextBtn", +1);
        if (s.backBtn.assigned()) CheckNeighbour(s, ctx, "backBtn", -1);
      });
}

void LoadLastScene::Start() { Wire(*this, backBtn, &LoadLastScene::LastScene); }
void LoadLastScene::LastScene() { LoadNeighbour(*this, -1); }

void LoadLastScene::Bind(TypeBuilder<LoadLastScene>& t) {
  t.Base<Behaviour>()
      .Required("backBtn", &LoadLastScene::backBtn)
      .Op("LastScene", &LoadLastScene::LastScene)
      .Check([](const LoadLastScene& s, CheckContext& ctx) {
        if (s.backBtn.assigned()) CheckNeighbour(s, ctx, "backBtn", -1);
      });
}

void LevelChanger::Start() {
  Wire(*this, nextBtn, &LevelChanger::FadeToNextLevel);
  Wire(*this, backBtn, &LevelChanger::FadeToLastLevel);
}
void LevelChanger::FadeToNextLevel() { LoadNeighbour(*this, +1); }
void LevelChanger::FadeToLastLevel() {
  // Matters for calls through the operation: an unset button is never wired, so no click gets here
  // without one.
  if (backBtn) LoadNeighbour(*this, -1);
}

// backBtn is a plain Field here, unlike in the two behaviours above, in line with the guard in
// FadeToLastLevel.
void LevelChanger::Bind(TypeBuilder<LevelChanger>& t) {
  t.Base<Behaviour>()
      .Required("nextBtn", &LevelChanger::nextBtn)
      .Field("backBtn", &LevelChanger::backBtn)
      .Op("FadeToNextLevel", &LevelChanger::FadeToNextLevel)
      .Op("FadeToLastLevel", &LevelChanger::FadeToLastLevel)
      .Check([](const LevelChanger& s, CheckContext& ctx) {
        if (s.nextBtn.assigned()) CheckNeighbour(s, ctx, "nextBtn", +1);
        if (s.backBtn.assigned()) CheckNeighbour(s, ctx, "backBtn", -1);
      });
}

}  // namespace gemar
