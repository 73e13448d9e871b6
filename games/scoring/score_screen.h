// The result screen of the games ("99 - Score 1"). The four result values are
// process-wide: a game writes them (ScoreManager, ScoreWin) and this screen
// reads them when it opens, writes one message chosen by the game's scene name
// and offers a replay of that game.
#pragma once

#include <string>

#include "platform/scene/missing_refs.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/canvas.h"

namespace gemar {

// The message of the result screen for the game scene `scene` (its name), or
// `sceneText` where the screen keeps the text its scene gave it.
std::string ResultMessage(const std::string& scene, bool win, bool lostLives, int score, const std::string& sceneText);

class ScoreScreen : public Behaviour {
 public:
  // Result values: survive scene loads, written by the game, read here.
  static bool win;
  static bool lostLives;
  static int score;
  static std::string referencedScene;  // the game scene's name: the messages are chosen by it
  // The game scene's path. Two game scenes may share a name ("01 - Easy" of
  // both Pong sets), so the replay reloads the path when it is known.
  static std::string referencedScenePath;

  Handle<Text> statusText;
  Handle<Text> scoreText;  // optional: the points alone, for screens that show them apart from the message

  void Start() override;
  // Reloads the game that was played: by its remembered path when that path
  // still belongs to the remembered name, otherwise by the name.
  void PlayAgain();

  // Remembers the game scene (name and path) for the messages and the replay.
  static void RememberGame(const std::string& name, const std::string& path);

  // The whole process-wide state back to program start (tests).
  static void ResetResultValues();
  static void Bind(TypeBuilder<ScoreScreen>& t);

 private:
  MissingRefs missing_;
};

}  // namespace gemar
