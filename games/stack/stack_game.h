// Gem Stack's game: a tower of blocks on the gem. A block slides above the top,
// along x and z in turn, faster as the tower grows; a tap (not on a control)
// or Space drops it. The overhang is cut off and falls away; a drop within
// `tolerance` snaps on and is perfect; a miss offers one continue per run,
// then the end panel. The tower sinks into its base as it grows, so its top
// stays in view, and blocks that have sunk out of sight are removed: the work
// of a frame does not grow with the height. Progress goes to the save file.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "games/stack/stack_rules.h"
#include "games/stack/stack_save.h"
#include "platform/audio/audio_source.h"
#include "platform/render/renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"
#include "platform/ui/canvas.h"

namespace gemar {

class ScoreManager;
class StackSkin;

class StackGame : public Behaviour {
 public:
  // The blocks, the moving block and the lift live under `tower` (marker content).
  Handle<GameObject> tower;
  Handle<GameObject> blockTemplate;    // a unit cube with a MeshRenderer
  Handle<GameObject> pieceTemplate;    // a unit cube with a MeshRenderer and a Rigidbody
  Handle<GameObject> sparkleTemplate;  // optional: played on a perfect drop
  Handle<Renderer> basePlate;          // optional: takes the skin's base colour
  std::vector<Handle<StackSkin>> skins;
  Handle<AudioSource> dropSound;
  Handle<AudioSource> missSound;       // optional
  Handle<Text> heightText;
  Handle<Text> streakText;             // optional: "Perfect!", "Perfect x3!"
  Handle<GameObject> gemHint;          // shown while the gem is lost
  Handle<GameObject> tapHint;          // optional: "Tap to drop the block!", shown while a tap would drop
  Handle<GameObject> continuePanel;
  Handle<Text> countdownText;
  Handle<GameObject> endPanel;
  Handle<Text> endPointsText;
  Handle<Text> endBestText;
  Handle<GameObject> newBest;          // "New best!"
  Handle<Text> unlockedText;           // optional: "New skin: Candy!"

  Vec2 baseSize{0.06f, 0.06f};         // metres on x and z
  float blockHeight = 0.008f;
  float tolerance = 0.004f;
  float slideRange = 0.08f;            // how far off the top's centre the block turns back
  std::vector<float> speedTable{0.15f, 0.174f, 0.201f, 0.233f, 0.27f, 0.3f};  // m/s at levels 0, 5, 10 …
  int speedStep = 5;
  float growBack = 0.003f;
  int growFromStreak = 3;
  float continueSeconds = 5;
  float pieceLifetime = 2.5f;
  float viewHeight = 0.05f;            // where the top of the tower is kept above the base
  float liftRate = 4;                  // how fast the tower sinks to keep it there (per second)
  float pitchStep = 0.08f;             // the drop sound's pitch rises this much per perfect in a row
  float maxPitch = 2;

  void Start() override;
  void Update() override;

  void Drop();
  void GemFound();
  void GemLost();
  // The continue screen's buttons.
  void Continue();
  void Decline();

  const StackRun& run() const { return run_; }
  const Footprint& top() const { return top_; }
  // How far the moving block is off the top's centre, along the axis it slides on.
  float slide() const { return slide_; }
  GameObject* movingBlock() const { return moving_.get(); }
  const StackProgress& progress() const { return progress_; }

  static void Bind(TypeBuilder<StackGame>& t);

 private:
  GameObject* MakeBlock(const GameObject& model, const Footprint& f, int level, Transform* parent);
  void SpawnMoving();
  void SpawnPiece(const Footprint& f, int level, float away);
  void Place(const Footprint& f);
  void EndRun();
  void ShowTexts();  // also keeps the hints and the state fields in step
  void SinkTower(float dt);
  const StackSkin* Skin() const;
  // Reports what the scene set wrong, once a field, at start-up.
  void ValidateFields();
  float Tolerance();

  StackRun run_;
  StackProgress progress_;
  Handle<ScoreManager> scoreManager_;
  Footprint top_;
  Footprint movingFoot_;
  Handle<GameObject> moving_;
  std::deque<Handle<GameObject>> blocks_;  // placed blocks still above the base, bottom first
  int lowestLevel_ = 0;                    // the level of blocks_.front()
  Color movingColor_{1, 1, 1, 1};
  int axis_ = 0;
  float slide_ = 0;
  float direction_ = 1;
  float countdown_ = 0;
  bool gemInView_ = false;
  bool newBest_ = false;
  // The run as the trace and scenarios read it (kept in step by ShowTexts).
  int height_ = 0;
  int points_ = 0;
  int streak_ = 0;
  bool continueUsed_ = false;
  std::string phase_ = "playing";
  Vec2 topSize_{0, 0};
  std::vector<float> speeds_;
  MissingRefs missing_;
};

}  // namespace gemar
