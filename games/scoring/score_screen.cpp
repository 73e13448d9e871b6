/*
 * Turns the static result values of a finished game into a message and a replay. The game has to
 * fill them in before this screen opens: Start reads them and clears the two flags, while the
 * score and the remembered scene stay, which PlayAgain relies on.
 */
#include "games/scoring/score_screen.h"

#include <fmt/format.h>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

bool ScoreScreen::win = false;
bool ScoreScreen::lostLives = false;
int ScoreScreen::score = 0;
std::string ScoreScreen::referencedScene;
std::string ScoreScreen::referencedScenePath;

namespace {

constexpr const char* kFartherHint =
    "\nHint: Try holding your gem farther away from the phone so you have more room to navigate. \nBetter luck next "
    "time!";

}  // namespace

// Where both flags are set, `win` is tested first and decides the message. A scene name without
// its own branch, an empty one included, gets the plain points line whatever the flags say.
std::string ResultMessage(const std::string& scene, bool win, bool lostLives, int score, const std::string& sceneText) {
  if (scene == "CatchButterfly") return win ? "Congratulations! You fed all the butterflies!" : sceneText;
  if (scene == "WaterElectric") {
    if (win) return fmt::format("You won {} points!", score);
    if (lostLives) return fmt::format("Try Again, you have only won {} points", score);
    return fmt::format("Score: {}{}", score, kFartherHint);
  }
  if (scene == "IceSlicer") {
    if (win) return fmt::format("You collected {}crystals! ", score);
    if (lostLives) return "\u201cYour ice wand is dull from cutting snowballs. Better luck next time! \u201c";
    return fmt::format("Score: {}{}", score, kFartherHint);
  }
  return fmt::format("You won {} points!", score);
}

void ScoreScreen::Start() {
  // A game that ends without points does not count as won.
  if (score <= 0) win = false;
  // The widget's current text goes in as the fallback; the result is a new string, so the old text
  // is fully read before it is replaced.
  if (Text* status = statusText.get()) status->text = ResultMessage(referencedScene, win, lostLives, score, status->text);
  else missing_.Report(*this, "statusText");
  if (Text* points = scoreText.get()) points->text = fmt::format("{}", score);
  // Shown once: opening the screen again without a game shows neither flag.
  win = false;
  lostLives = false;
}

void ScoreScreen::PlayAgain() {
  // The name can be set without the path, as both are public. A path left from another scene then
  // yields a different name, and the load goes by name instead.
  bool pathFits = !referencedScenePath.empty() && SceneManager::NameOf(referencedScenePath) == referencedScene;
  world().scenes().LoadScene(pathFits ? referencedScenePath : referencedScene);
}

void ScoreScreen::RememberGame(const std::string& name, const std::string& path) {
  referencedScene = name;
  referencedScenePath = path;
}

void ScoreScreen::ResetResultValues() {
  win = false;
  lostLives = false;
  score = 0;
  referencedScene.clear();
  referencedScenePath.clear();
}

void ScoreScreen::Bind(TypeBuilder<ScoreScreen>& t) {
  t.Base<Behaviour>()
      .Required("statusText", &ScoreScreen::statusText)
      .Field("scoreText", &ScoreScreen::scoreText)
      .Op("PlayAgain", &ScoreScreen::PlayAgain);
}

}  // namespace gemar
