/*
 * Runs a stacking game in which a block slides over the tower and a tap drops it. Update moves the
 * block and calls Drop, which cuts it against `top_`, records the result in `run_` and either
 * sends out the next block or goes on to the continue panel or EndRun. `run_` holds the phase and
 * the score, `top_` and `movingFoot_` the footprints the cut is worked out from; the scene objects
 * follow these. Losing sight of the gem halts sliding and dropping, but not the sinking of the
 * tower or the continue countdown.
 */
#include "games/stack/stack_game.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "games/scoring/score_manager.h"
#include "games/stack/stack_skin.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/bind.h"
#include "platform/run/spawn.h"
#include "platform/run/world.h"
#include "platform/ui/event_system.h"

namespace gemar {

namespace {

// Accepts an empty handle, as SetText does, so callers need no test for widgets a scene leaves
// out.
void SetShown(const Handle<GameObject>& obj, bool shown) {
  if (GameObject* o = obj.get()) o->SetActive(shown);
}

void SetText(const Handle<Text>& text, std::string shown) {
  if (Text* t = text.get()) t->text = std::move(shown);
}

}  // namespace

float StackGame::Tolerance() {
  if (tolerance >= 0) return tolerance;
  missing_.Report(*this, "tolerance", fmt::format("is {} (below 0); using 0", tolerance));
  return 0;
}

// Has to run before the first block slides, as it fills `speeds_`, the table Update reads. The
// bound `speedTable` itself stays as the scene set it, even when the fallback is used.
void StackGame::ValidateFields() {
  // The game plays on without any of these; each is said once.
  const std::pair<const char*, bool> needed[] = {
      {"tower", tower.get()},           {"blockTemplate", blockTemplate.get()}, {"pieceTemplate", pieceTemplate.get()},
      {"dropSound", dropSound.get()},   {"heightText", heightText.get()},       {"gemHint", gemHint.get()},
      {"continuePanel", continuePanel.get()}, {"countdownText", countdownText.get()}, {"endPanel", endPanel.get()},
      {"endPointsText", endPointsText.get()}, {"endBestText", endBestText.get()}, {"newBest", newBest.get()}};
  for (auto [field, set] : needed)
    if (!set) missing_.Report(*this, field);
  // Called for its report, so that a bad value is told at the start and not at the first drop.
  Tolerance();
  speeds_ = speedTable;
  if (std::string problem = SpeedTableProblem(speedTable); !problem.empty()) {
    missing_.Report(*this, "speedTable", problem + "; using 0.15 m/s");
    speeds_ = {0.15f};
  }
  for (auto& s : skins)
    if (const StackSkin* skin = s.get(); skin && !skin->Usable())
      missing_.Report(*this, "skins", fmt::format("holds \"{}\", which has no colours; it is skipped", skin->skinName));
}

// The chosen skin if it is in the list and usable, otherwise the first usable one, otherwise null.
// Callers must cope with null; MakeBlock then paints white without glow.
const StackSkin* StackGame::Skin() const {
  const StackSkin* first = nullptr;
  for (auto& s : skins) {
    const StackSkin* skin = s.get();
    if (!skin || !skin->Usable()) continue;
    if (skin->skinName == progress_.chosenSkin) return skin;
    if (!first) first = skin;
  }
  return first;
}

void StackGame::Start() {
  ValidateFields();
  // Loaded before the first Skin call, which compares against the chosen skin in it.
  progress_ = LoadProgress(world());
  scoreManager_ = world().FindObjectOfType<ScoreManager>();
  const StackSkin* skin = Skin();
  if (Renderer* r = basePlate.get(); r && skin) r->material.color = skin->baseColor;
  SetShown(continuePanel, false);
  SetShown(endPanel, false);
  SetShown(gemHint, !gemInView_);
  SetText(streakText, "");
  // The base block is level 0 and fills the whole base. `top_` must be set before SpawnMoving,
  // which copies it for the sliding block.
  top_ = Footprint{{0, 0}, baseSize};
  if (GameObject* model = blockTemplate.get(); model && tower.get())
    if (GameObject* base = MakeBlock(*model, top_, 0, &tower->transform())) blocks_.push_back(base);
  // The first block comes from a random side, from the seeded generator.
  axis_ = Random::Range(0, 2);
  SpawnMoving();
  ShowTexts();
}

// Works in the tower's local space, so the block sinks with the tower. A footprint is flat: its x
// is the local x and its y the local z. The height is that of the block's centre: with a
// blockHeight of 0.02, level 3 sits at 3.5 * 0.02 = 0.07.
GameObject* StackGame::MakeBlock(const GameObject& model, const Footprint& f, int level, Transform* parent) {
  GameObject* b = world().Instantiate(model, parent);
  b->transform().localPosition = {f.center.x, (static_cast<float>(level) + 0.5f) * blockHeight, f.center.y};
  b->transform().localScale = {f.size.x, blockHeight, f.size.y};
  const StackSkin* skin = Skin();
  float jitter = Random::Range(-1.0f, 1.0f);
  Color c = skin ? skin->BlockColor(level, jitter) : Color{1, 1, 1, 1};
  float glow = skin ? std::clamp(skin->emission, 0.0f, 1.0f) : 0;
  for (Renderer* r : b->GetComponentsInChildren<Renderer>(true)) {
    r->material.color = c;
    r->material.emission = Color{c.r * glow, c.g * glow, c.b * glow, 1};
    // Marker content is hidden while the gem is lost; a block made then is too.
    r->SetEnabled(gemInView_);
  }
  return b;
}

void StackGame::SpawnMoving() {
  GameObject* model = blockTemplate.get();
  if (!model || !tower.get()) return;
  float side = Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
  // Starts at one end of the range and heads inwards: for side -1 the offset is -slideRange and
  // the direction +1.
  slide_ = side * slideRange;
  direction_ = -side;
  movingFoot_ = top_;
  movingFoot_.center[axis_] = top_.center[axis_] + slide_;
  // One level above the placed blocks, with the size of the top block, so what an earlier cut took
  // off stays off.
  moving_ = MakeBlock(*model, movingFoot_, run_.height() + 1, &tower->transform());
}

// `away` is +1 or -1, the side along `axis_` on which the block hung over. The piece is not made a
// child of the tower, so its position, rotation and size are converted to world space here;
// otherwise it would have the wrong size on a scaled marker.
void StackGame::SpawnPiece(const Footprint& f, int level, float away) {
  Transform& t = tower->transform();
  Vec3 at = t.TransformPoint({f.center.x, (static_cast<float>(level) + 0.5f) * blockHeight, f.center.y});
  GameObject* piece = SpawnTemplate(*this, pieceTemplate.get(), "pieceTemplate", missing_, at, t.rotation());
  if (!piece) return;
  Vec3 scale = t.lossyScale();
  piece->transform().localScale = {f.size.x * scale.x, blockHeight * scale.y, f.size.y * scale.z};
  for (Renderer* r : piece->GetComponentsInChildren<Renderer>(true)) {
    r->material.color = movingColor_;
    r->SetEnabled(gemInView_);
  }
  if (Rigidbody* rb = piece->GetComponent<Rigidbody>()) {
    Vec3 out{0, 0, 0};
    // Axis 0 is the local x, axis 1 the local z, which has index 2 in a Vec3.
    out[axis_ == 0 ? 0 : 2] = away * 0.12f;
    rb->velocity = t.TransformDirection(out) + Vec3{0, 0.05f, 0};
    // The signs differ by axis so that the top of the piece tips outwards in both cases: for
    // `away` +1 the spin is -4 about z, which tips it towards +x, or +4 about x, which tips it
    // towards +z.
    rb->angularVelocity = t.TransformDirection(axis_ == 0 ? Vec3{0, 0, -away * 4} : Vec3{away * 4, 0, 0});
  }
  world().Destroy(piece, pieceLifetime);
}

// Turns the sliding object itself into the placed block by trimming it to `f`. Must run after
// Record, because height() is then taken as the level of this block.
void StackGame::Place(const Footprint& f) {
  GameObject* b = moving_.get();
  moving_ = nullptr;
  if (!b) return;
  b->transform().localPosition = {f.center.x, (static_cast<float>(run_.height()) + 0.5f) * blockHeight, f.center.y};
  b->transform().localScale = {f.size.x, blockHeight, f.size.y};
  blocks_.push_back(b);
  top_ = f;
}

void StackGame::Drop() {
  GameObject* block = moving_.get();
  // `gemInView_` is tested here as well as in Update, because Drop is also bound as an Op and can
  // be called on its own.
  if (run_.phase() != StackRun::Phase::Playing || !block || !gemInView_) return;
  // Read while the block still exists; a miss destroys it, and the falling piece wears its colour.
  if (Renderer* r = block->GetComponentInChildren<Renderer>(true)) movingColor_ = r->material.color;
  // Taken before Record, which moves the height on; the piece and the sparkle below need the level
  // the block was sliding at.
  int level = run_.height() + 1;
  DropResult r = DropBlock(top_, movingFoot_, axis_, Tolerance());
  float away = movingFoot_.center[axis_] >= top_.center[axis_] ? 1.0f : -1.0f;
  // Comes before everything that depends on the phase or the streak: the choice after a miss,
  // GrowBack, the praise text and the pitch.
  run_.Record(r.kind);

  if (r.kind == DropKind::Miss) {
    // `top_` and `axis_` stay as they are on a miss, so a continued run gets its next block over
    // the same top and along the same axis.
    moving_ = nullptr;
    world().DestroyImmediate(block);
    SpawnPiece(*r.cutOff, level, away);
    if (AudioSource* a = missSound.get()) a->Play();
    SetText(streakText, "");
    if (run_.phase() == StackRun::Phase::Continue) {
      countdown_ = continueSeconds;
      SetText(countdownText, fmt::format("{}", static_cast<int>(std::ceil(countdown_))));
      SetShown(continuePanel, true);
    } else {
      EndRun();
    }
    ShowTexts();
    return;
  }

  Footprint kept = r.kept;
  if (r.kind == DropKind::Perfect) {
    // Growing back is measured against the full base footprint, and the streak passed in already
    // counts this drop.
    kept = GrowBack(kept, Footprint{{0, 0}, baseSize}, run_.streak(), growFromStreak, growBack);
    SetText(streakText, run_.streak() > 1 ? fmt::format("Perfect x{}!", run_.streak()) : "Perfect!");
  } else {
    SpawnPiece(*r.cutOff, level, away);
    SetText(streakText, "");
  }
  Place(kept);
  if (r.kind == DropKind::Perfect)
    if (GameObject* sparkle = sparkleTemplate.get()) {
      // level + 1 block heights is the top face of the block just placed.
      Vec3 at = tower->transform().TransformPoint({kept.center.x, static_cast<float>(level + 1) * blockHeight, kept.center.y});
      world().Destroy(world().Instantiate(*sparkle, at, math::Identity(), nullptr), 1.5f);
    }
  if (AudioSource* a = dropSound.get()) {
    // The pitch climbs with the streak, so a run of perfect drops sings upward.
    a->pitch = std::min(1 + pitchStep * static_cast<float>(run_.streak()), maxPitch);
    a->Play();
  } else {
    missing_.Report(*this, "dropSound");
  }
  if (ScoreManager* m = scoreManager_.get()) m->IncreaseScore(PointsFor(r.kind));
  // Switches between 0 and 1, so successive blocks slide along x and z in turn. Must precede
  // SpawnMoving, which reads it.
  axis_ = 1 - axis_;
  SpawnMoving();
  ShowTexts();
}

void StackGame::Continue() {
  if (!run_.TakeContinue()) return;
  SetShown(continuePanel, false);
  SpawnMoving();
  ShowTexts();
}

// Reached through the Op and from Update when the countdown runs out. The phase test makes a call
// outside the continue phase do nothing, so that EndRun does not count a run that is still going.
void StackGame::Decline() {
  if (run_.phase() != StackRun::Phase::Continue) return;
  run_.End();
  EndRun();
}

void StackGame::EndRun() {
  SetShown(continuePanel, false);
  SetShown(gemHint, false);
  // Compared before bestHeight is raised below, or it could never be true. Equalling the old best
  // is not a new best.
  newBest_ = run_.height() > progress_.bestHeight;
  ++progress_.totalRuns;
  progress_.bestHeight = std::max(progress_.bestHeight, run_.height());
  progress_.bestPoints = std::max(progress_.bestPoints, run_.points());
  progress_.longestStreak = std::max(progress_.longestStreak, run_.longestStreak());
  std::vector<std::string> unlocked;
  for (auto& s : skins) {
    const StackSkin* skin = s.get();
    if (!skin || !skin->Usable() || progress_.HasSkin(skin->skinName)) continue;
    // Judged on the records updated above, so this run already counts towards its own unlocks.
    // Saving waits until the loop is done, to include the new skins.
    if (!IsUnlocked(skin->unlockRule, skin->unlockValue, progress_)) continue;
    progress_.unlockedSkins.push_back(skin->skinName);
    // Free skins are added to the progress without being announced.
    if (skin->unlockRule != UnlockRule::Free) unlocked.push_back(skin->skinName);
  }
  SaveProgress(world(), progress_);
  SetText(endPointsText, fmt::format("{} points, height {}", run_.points(), run_.height()));
  SetText(endBestText, fmt::format("Best height: {}", progress_.bestHeight));
  SetShown(newBest, newBest_);
  std::string news;
  // For skins A and B this builds "New skin: A, B", and the "!" is added when it is shown.
  for (auto& name : unlocked) news += (news.empty() ? "New skin: " : ", ") + name;
  SetText(unlockedText, news.empty() ? "" : news + "!");
  SetShown(endPanel, true);
  ShowTexts();
}

void StackGame::GemFound() {
  gemInView_ = true;
  SetShown(gemHint, false);
  ShowTexts();
}

void StackGame::GemLost() {
  gemInView_ = false;
  // Outside the playing phase the hint stays hidden, since no block is waiting for the gem then.
  SetShown(gemHint, run_.phase() == StackRun::Phase::Playing);
  ShowTexts();
}

// Besides the widgets it refreshes the plain copies of the run's values that Bind exposes as
// state, so it has to be called after `run_` or `top_` changes.
void StackGame::ShowTexts() {
  SetText(heightText, fmt::format("Height {}", run_.height()));
  height_ = run_.height();
  points_ = run_.points();
  streak_ = run_.streak();
  continueUsed_ = run_.continueUsed();
  // Indexed by the value of StackRun::Phase, so the order must match that enum.
  static constexpr const char* kPhases[] = {"playing", "continue", "ended"};
  phase_ = kPhases[static_cast<int>(run_.phase())];
  topSize_ = top_.size;
  SetShown(tapHint, gemInView_ && run_.phase() == StackRun::Phase::Playing);
}

void StackGame::SinkTower(float dt) {
  GameObject* t = tower.get();
  if (!t) return;
  // The 2 counts the base block and the sliding one. With viewHeight 0.3 and blocks of 0.02,
  // height 10 gives 0.06, cut to 0, so the tower stays; height 20 gives 0.3 - 0.44 = -0.14.
  float target = std::min(0.0f, viewHeight - static_cast<float>(run_.height() + 2) * blockHeight);
  float& y = t->transform().localPosition.y;
  // Covers a share of the remaining way each frame. The cap at 1 keeps a long frame from
  // overshooting the target.
  y += (target - y) * std::min(1.0f, dt * liftRate);
  // A block whose top has sunk under the base can never be seen again: it goes,
  // so that the scene holds only what stands above the base.
  while (!blocks_.empty() && static_cast<float>(lowestLevel_ + 1) * blockHeight + y <= 0) {
    if (GameObject* b = blocks_.front().get()) world().Destroy(b);
    blocks_.pop_front();
    ++lowestLevel_;
  }
}

void StackGame::Update() {
  float dt = world().time().deltaTime;
  SinkTower(dt);
  if (run_.phase() == StackRun::Phase::Continue) {
    countdown_ -= dt;
    // Rounded up, so 4.2 s left reads 5. The max covers the last frame, in which the countdown may
    // end below zero.
    SetText(countdownText, fmt::format("{}", std::max(0, static_cast<int>(std::ceil(countdown_)))));
    if (countdown_ <= 0) Decline();
    return;
  }
  if (run_.phase() != StackRun::Phase::Playing || !gemInView_) return;
  const Input& in = world().input();
  // A press on a control belongs to that control and must not drop the block too.
  bool tap = in.GetMouseButtonDown(0) && !world().ui().ControlAt(in.mousePosition());
  if (tap || in.GetKeyDown(KeyCode::Space)) {
    Drop();
    // Returns before the block moves on, so the drop is judged at the position set in an earlier
    // frame.
    return;
  }
  GameObject* block = moving_.get();
  if (!block) return;
  slide_ += direction_ * SpeedAt(speeds_, speedStep, run_.height()) * dt;
  if (std::fabs(slide_) > slideRange) {
    // Reflects the overshoot back into the range instead of clamping it: with a slideRange of
    // 0.15, an offset of 0.16 becomes 0.14, and -0.16 becomes -0.14.
    slide_ = std::copysign(2 * slideRange - std::fabs(slide_), slide_);
    direction_ = -direction_;
  }
  // The footprint is what Drop cuts and the transform is what the player sees, so the two must
  // move together.
  movingFoot_.center[axis_] = top_.center[axis_] + slide_;
  block->transform().localPosition[axis_ == 0 ? 0 : 2] = movingFoot_.center[axis_];
}

void StackGame::Bind(TypeBuilder<StackGame>& t) {
  t.Base<Behaviour>()
      .Required("tower", &StackGame::tower)
      .Required("blockTemplate", &StackGame::blockTemplate)
      .Required("pieceTemplate", &StackGame::pieceTemplate)
      .Field("sparkleTemplate", &StackGame::sparkleTemplate)
      .Field("basePlate", &StackGame::basePlate)
      .Field("skins", &StackGame::skins)
      .Required("dropSound", &StackGame::dropSound)
      .Field("missSound", &StackGame::missSound)
      .Required("heightText", &StackGame::heightText)
      .Field("streakText", &StackGame::streakText)
      .Required("gemHint", &StackGame::gemHint)
      .Field("tapHint", &StackGame::tapHint)
      .Required("continuePanel", &StackGame::continuePanel)
      .Required("countdownText", &StackGame::countdownText)
      .Required("endPanel", &StackGame::endPanel)
      .Required("endPointsText", &StackGame::endPointsText)
      .Required("endBestText", &StackGame::endBestText)
      .Required("newBest", &StackGame::newBest)
      .Field("unlockedText", &StackGame::unlockedText)
      .Field("baseSize", &StackGame::baseSize)
      .Field("blockHeight", &StackGame::blockHeight)
      .Field("tolerance", &StackGame::tolerance)
      .Field("slideRange", &StackGame::slideRange)
      .Field("speedTable", &StackGame::speedTable)
      .Field("speedStep", &StackGame::speedStep)
      .Field("growBack", &StackGame::growBack)
      .Field("growFromStreak", &StackGame::growFromStreak)
      .Field("continueSeconds", &StackGame::continueSeconds)
      .Field("pieceLifetime", &StackGame::pieceLifetime)
      .Field("viewHeight", &StackGame::viewHeight)
      .Field("liftRate", &StackGame::liftRate)
      .Field("pitchStep", &StackGame::pitchStep)
      .Field("maxPitch", &StackGame::maxPitch)
      .State("height", &StackGame::height_)
      .State("points", &StackGame::points_)
      .State("streak", &StackGame::streak_)
      .State("continueUsed", &StackGame::continueUsed_)
      .State("phase", &StackGame::phase_)
      .State("gemInView", &StackGame::gemInView_)
      .State("axis", &StackGame::axis_)
      .State("slide", &StackGame::slide_)
      .State("topSize", &StackGame::topSize_)
      .State("newBestReached", &StackGame::newBest_)
      .Op("Drop", &StackGame::Drop)
      .Op("GemFound", &StackGame::GemFound)
      .Op("GemLost", &StackGame::GemLost)
      .Op("Continue", &StackGame::Continue)
      .Op("Decline", &StackGame::Decline)
      .Check([](const StackGame& g, CheckContext& ctx) {
        // A bad tolerance or speed table also has a fallback in play, 0 and 0.15 m/s; see
        // Tolerance and ValidateFields.
        if (g.tolerance < 0) ctx.Problem(g, fmt::format("tolerance is {}; it must be 0 or more", g.tolerance));
        if (std::string p = SpeedTableProblem(g.speedTable); !p.empty()) ctx.Problem(g, "speedTable " + p);
        if (g.speedStep < 1) ctx.Problem(g, fmt::format("speedStep is {}; it must be 1 or more", g.speedStep));
        if (g.blockHeight <= 0) ctx.Problem(g, fmt::format("blockHeight is {}; it must be above 0", g.blockHeight));
        if (g.baseSize.x <= 0 || g.baseSize.y <= 0) ctx.Problem(g, "baseSize must be above 0 on both axes");
        if (g.continueSeconds <= 0) ctx.Problem(g, "continueSeconds must be above 0");
        if (g.skins.empty()) ctx.Problem(g, "skins is empty: the blocks need at least one skin");
      });
}

}  // namespace gemar
