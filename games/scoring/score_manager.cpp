/*
 * Keeps the points and lives of a running game. A change alters the number, rewrites its text and
 * plays a sound; the forms that take a value, and LostLive, also show a coloured feedback that a
 * delayed ResetAddedTime clears. LoadScoreScene ends the game by copying the points and the
 * scene's identity into ScoreScreen's static values and then loading the result scene. The score
 * is static too, so it carries over between scenes until ResetScore, which Start runs when `reset`
 * is set.
 */
#include "games/scoring/score_manager.h"

#include <fmt/format.h>

#include "games/scoring/hint.h"
#include "games/scoring/scene_checks.h"
#include "games/scoring/score_screen.h"
#include "platform/input/input.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

int ScoreManager::score = 0;

namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

}  // namespace

void ScoreManager::Start() {
  if (Renderer* r = objectMaterial.get()) r->material.color = kWhite;
  // With `reset` off, the score and the result flags of the previous scene stay, so a follow-up
  // scene goes on from the same points.
  if (reset) ResetScore();
  // Comes after the reset so the text shows the new 0 and not the old score.
  ShowScore();
  if (Text* added = addedScoreText.get()) added->text.clear();
}

void ScoreManager::Update() {
  const Input& input = world().input();
  if (input.GetKeyDown(KeyCode::Escape) || input.GetKeyDown(KeyCode::F1)) world().scenes().LoadScene(0);
}

void ScoreManager::IncreaseScore() {
  ++score;
  ShowScore();
  Play(positiveSound);
}

void ScoreManager::IncreaseScore(int value) {
  score += value;
  ShowScore();
  Play(positiveSound);
  ShowFeedback(addedScoreText, kGreen, fmt::format("+{}", value));
}

void ScoreManager::DecreaseScore() {
  --score;
  ShowScore();
  Play(negativeSound);
}

void ScoreManager::DecreaseScore(int value) {
  score -= value;
  ShowScore();
  Play(negativeSound);
  ShowFeedback(addedScoreText, kRed, fmt::format("-{}", value));
  // Only this form shows the hint; the decrease without a value leaves it alone. The hint itself
  // ignores repeated calls.
  if (Hint* h = hint.get()) h->ShowHint();
}

void ScoreManager::AddLive(int value) {
  livesCount += value;
  if (Text* lives = livesText.get()) {
    // The green stays: LostLive changes the number but not the colour of this text.
    lives->color = kGreen;
    lives->text = fmt::format("{}", livesCount);
  } else {
    missing_.Report(*this, "livesText");
  }
  Play(positiveSound);
  ShowFeedback(removedLivesText, kGreen, fmt::format("+{}", value));
}

void ScoreManager::LostLive() {
  --livesCount;
  if (Text* lives = livesText.get()) lives->text = fmt::format("{}", livesCount);
  else missing_.Report(*this, "livesText");
  Play(negativeSound);
  ShowFeedback(removedLivesText, kRed, "-1");
  // Only the step onto 0 ends the game; a count already below it goes on.
  if (livesCount == 0) {
    // The flags are set now and the load follows after the delay. Nothing here cancels that load
    // if AddLive raises the count in the meantime.
    ScoreScreen::win = false;
    ScoreScreen::lostLives = true;
    Invoke("LoadScoreScene", kLostGameSeconds);
  }
}

void ScoreManager::ResetAddedTime() {
  if (Text* added = addedScoreText.get()) added->text.clear();
  if (Text* removed = removedLivesText.get()) removed->text.clear();
}

void ScoreManager::UpdateColor() {
  // Passes for multiples of 3, including 0 and negative ones such as -3. At other scores the
  // colour stays as it is, so once `nextColor` is applied it remains.
  if (score % 3 != 0) return;
  if (Renderer* r = objectMaterial.get()) r->material.color = nextColor;
}

// Clears the result flags along with the points, so an earlier game's outcome does not reach the
// next result screen. Lives and the shown text are untouched.
void ScoreManager::ResetScore() {
  ScoreScreen::win = false;
  ScoreScreen::lostLives = false;
  score = 0;
}

void ScoreManager::LoadScoreScene() {
  // The values are handed over before the load because the result screen reads them in its Start.
  ScoreScreen::score = score;
  const SceneInfo& active = world().scenes().GetActiveScene();
  ScoreScreen::RememberGame(active.name, active.path);
  world().scenes().LoadScene(kResultScene);
}

void ScoreManager::ShowScore() {
  if (Text* t = scoreText.get()) t->text = fmt::format("{}", score);
  else missing_.Report(*this, "scoreText");
}

void ScoreManager::ShowFeedback(const Handle<Text>& text, Color color, const std::string& shown) {
  Text* t = text.get();
  if (!t) return;  // the feedback texts are optional
  t->color = color;
  t->text = shown;
  // With 2 s per feedback, a text shown at 0 s and another at 1.5 s are both gone at 2 s, when the
  // first clearing runs.
  Invoke("ResetAddedTime", kFeedbackSeconds);
}

void ScoreManager::Play(const Handle<AudioSource>& sound) {
  if (AudioSource* s = sound.get()) s->Play();
}

void ScoreManager::Bind(TypeBuilder<ScoreManager>& t) {
  using S = ScoreManager;
  // Each overloaded name is bound twice, the form without a value first: a
  // listener or call with an argument picks the valued form.
  t.Base<Behaviour>()
      .Required("scoreText", &S::scoreText)
      .Field("addedScoreText", &S::addedScoreText)
      .Field("objectMaterial", &S::objectMaterial)
      .Field("nextColor", &S::nextColor)
      .Field("reset", &S::reset)
      .Field("livesText", &S::livesText)
      .Field("removedLivesText", &S::removedLivesText)
      .Field("livesCount", &S::livesCount)
      .Field("positiveSound", &S::positiveSound)
      .Field("negativeSound", &S::negativeSound)
      .Field("hint", &S::hint)
      .Op("IncreaseScore", static_cast<void (S::*)()>(&S::IncreaseScore))
      .Op("IncreaseScore", static_cast<void (S::*)(int)>(&S::IncreaseScore))
      .Op("DecreaseScore", static_cast<void (S::*)()>(&S::DecreaseScore))
      .Op("DecreaseScore", static_cast<void (S::*)(int)>(&S::DecreaseScore))
      .Op("AddLive", &S::AddLive)
      .Op("LostLive", &S::LostLive)
      .Op("ResetAddedTime", &S::ResetAddedTime)
      .Op("UpdateColor", &S::UpdateColor)
      .Op("ResetScore", &S::ResetScore)
      .Op("LoadScoreScene", &S::LoadScoreScene)
      .Check([](const S& s, CheckContext& ctx) {
        // Looks at whether the scene assigned the field. A scene with no sign of lives passes
        // without the text.
        if (s.livesText.assigned()) return;
        // Lives are in use when the scene gives some, shows their changes or has a control that changes them.
        bool usesLives = s.livesCount != 0 || s.removedLivesText.assigned() || SceneClicksCall(ctx, s, "LostLive") ||
                         SceneClicksCall(ctx, s, "AddLive");
        if (usesLives) ctx.Problem(s, "livesText is not set, and this scene uses lives");
      });
}

}  // namespace gemar
