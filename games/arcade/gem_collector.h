// The gem collector of the ski run: a trigger volume that catches coloured
// gems one colour at a time, ten blue, then ten yellow, purple and red. Each
// gem of the colour asked for is a point on the Score counter and on the
// game's points, 5 s more on the clock, a sound and an effect; each finished
// colour marks its indicator, grows the collector by 0.2 and asks for the next.
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class GemStatusCirlec;
class Score;
class ScoreManager;
class Timer;

class GemCollector : public Behaviour {
 public:
  static constexpr int kStages = 4;
  static constexpr int kGemsPerStage = 10;
  static constexpr float kAddedSeconds = 5;
  static constexpr float kGrowth = 0.2f;

  std::vector<int> counters;
  std::vector<Handle<GemStatusCirlec>> statusCirlecs;
  std::vector<Handle<GameObject>> targets;
  Handle<Timer> timer;
  Handle<Score> score;
  Handle<AudioSource> audioSource;
  Handle<GameObject> positiveEffect;  // optional

  void Start() override;
  // Only a coloured gem not caught yet counts, and only when its colour is the
  // current stage's; any other contact changes nothing.
  void OnTriggerEnter(Collider& other) override;

  // The stage being collected: the first whose counter is below ten, or -1
  // when every stage is complete.
  int CurrentStage() const;

  static void Bind(TypeBuilder<GemCollector>& t);

 private:
  void ShowTarget(int stage);
  // The game's points, kept by the scene's ScoreManager for the result screen.
  Handle<ScoreManager> scoreManager_;
  MissingRefs missing_;
};

}  // namespace gemar
