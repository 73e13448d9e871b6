// The on-screen game clock. It counts down (or is held at its starting value
// until StartTimer), can be given extra seconds up to its starting value, and at
// zero either opens the next scene of the build list or hands the game to the
// result scene through the scene's ScoreManager. It shows the time in the text
// widget on its own object.
#pragma once

#include <string>

#include "platform/scene/missing_refs.h"
#include "platform/reflect/codec.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/canvas.h"

namespace gemar {

class ScoreManager;

enum class NextScene { Score = 0, Next = 1 };
template <>
struct EnumNames<NextScene> {
  static constexpr std::pair<NextScene, const char*> names[] = {{NextScene::Score, "Score"}, {NextScene::Next, "Next"}};
};

// The clock's text for `seconds` left: two digits, rounded, below a minute
// (9.4 gives "09", 59.7 gives "60"); minutes and seconds from a minute on
// (75 gives "1:15"), so a full one-minute clock does not read "00".
std::string ClockText(float seconds);

class Timer : public Behaviour {
 public:
  static constexpr float kAddedTextSeconds = 2;

  NextScene nextScene = NextScene::Score;
  float timer = 0;
  float maximumTime = 0;
  bool countdown = true;
  Handle<Text> addedTimeText;
  Handle<ScoreManager> scoreManager;

  void Start() override;
  void Update() override;

  // More time, up to the starting value (the clamp of the next frame cuts the rest).
  void AddTime(float time);
  void ResetAddedTime();
  void ZeroTime();
  void StartTimer();

  static void Bind(TypeBuilder<Timer>& t);

 private:
  Text* Display();
  MissingRefs missing_;
};

}  // namespace gemar
