// The thirteen creature behaviours of the Sensations AR scenes. Each one is a
// caption cycle (see caption_cycle.h): its table lives in creatures.cpp, and
// every step of the table is also a public operation that a scene can bind.
#pragma once

#include <string_view>

#include "sensations/caption_cycle.h"

namespace gemar {

// Fly, land, sting and walk; "Colony" swaps the bee for its hive and the next
// press brings the bee back, so presses reach it while its own object is inactive.
class AnimateBee : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> beeHive;

  void fly() { RunStep("fly"); }
  void Landing() { RunStep("Landing"); }
  void Attack() { RunStep("Attack"); }
  void Walk() { RunStep("Walk"); }
  void Colony() { RunStep("Colony"); }
  void IdleTwo() { RunStep("IdleTwo"); }
  static void Bind(TypeBuilder<AnimateBee>& t);

 protected:
  const CaptionCycle& Cycle() const override;
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

class AnimateBlueMorpho : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> Mbutterfly;
  Handle<GameObject> flock;

  void TakeOff() { RunStep("TakeOff"); }
  void Eat() { RunStep("Eat"); }
  void Landing() { RunStep("Landing"); }
  void Flock() { RunStep("Flock"); }
  void Idle() { RunStep("Idle"); }
  static void Bind(TypeBuilder<AnimateBlueMorpho>& t);

 protected:
  const CaptionCycle& Cycle() const override;
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

class AnimateCobra : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> Cobra;

  void Scared() { RunStep("Scared"); }
  void Attack() { RunStep("Attack"); }
  void Crawl() { RunStep("Crawl"); }
  void IdleTwo() { RunStep("IdleTwo"); }
  static void Bind(TypeBuilder<AnimateCobra>& t);

 protected:
  const CaptionCycle& Cycle() const override;
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

// Only the caption changes; `anim` is set in the scene and no step uses it.
class AnimateDragon : public CaptionCycleBehaviour {
 public:
  void Attack() { RunStep("Attack"); }
  void Walk() { RunStep("Walk"); }
  void BreathFire() { RunStep("BreathFire"); }
  void AttackTwo() { RunStep("AttackTwo"); }
  void Fly() { RunStep("Fly"); }
  void IdleTwo() { RunStep("IdleTwo"); }
  static void Bind(TypeBuilder<AnimateDragon>& t);

 protected:
  const CaptionCycle& Cycle() const override;
};

// Sets animation flags instead of playing states; a caption that matches no row
// does nothing, and "landing" is never set back to false.
class AnimateHummingBird : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> flowerForFeeding;

  void Fly() { RunStep("Fly"); }
  void Landing() { RunStep("Landing"); }
  void Eat() { RunStep("Eat"); }
  void IdleTwo() { RunStep("IdleTwo"); }
  static void Bind(TypeBuilder<AnimateHummingBird>& t);

 protected:
  const CaptionCycle& Cycle() const override;
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

class AnimateKitten : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> Ckitten;

  void TakeOff() { RunStep("TakeOff"); }
  void Eat() { RunStep("Eat"); }
  void Landing() { RunStep("Landing"); }
  void Walk() { RunStep("Walk"); }
  void IdleTwo() { RunStep("IdleTwo"); }
  static void Bind(TypeBuilder<AnimateKitten>& t);

 protected:
  const CaptionCycle& Cycle() const override;
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

class AnimateLadyBug : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> LadyBug;

  void Fly() { RunStep("Fly"); }
  void Landing() { RunStep("Landing"); }
  void Attack() { RunStep("Attack"); }
  void Walk() { RunStep("Walk"); }
  void IdleTwo() { RunStep("IdleTwo"); }
  static void Bind(TypeBuilder<AnimateLadyBug>& t);

 protected:
  const CaptionCycle& Cycle() const override;
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

class AnimateLizzard : public CaptionCycleBehaviour {
 public:
  void Eat() { RunStep("Eat"); }
  void Attack() { RunStep("Attack"); }
  void Run() { RunStep("Run"); }
  void IdleTwo() { RunStep("IdleTwo"); }
  static void Bind(TypeBuilder<AnimateLizzard>& t);

 protected:
  const CaptionCycle& Cycle() const override;
};

class AnimateMonarch : public CaptionCycleBehaviour {
 public:
  void TakeOff() { RunStep("TakeOff"); }
  void Eat() { RunStep("Eat"); }
  void Landing() { RunStep("Landing"); }
  void Walk() { RunStep("Walk"); }
  void Idle() { RunStep("Idle"); }
  static void Bind(TypeBuilder<AnimateMonarch>& t);

 protected:
  const CaptionCycle& Cycle() const override;
};

// `Die` is outside the cycle: no press leads to it, a scene may bind it.
class AnimateSpider : public CaptionCycleBehaviour {
 public:
  void Bite() { RunStep("Bite"); }
  void Walk() { RunStep("Walk"); }
  void Rear() { RunStep("Rear"); }
  void IdleTwo() { RunStep("IdleTwo"); }
  void Die() { RunStep("Die"); }
  static void Bind(TypeBuilder<AnimateSpider>& t);

 protected:
  const CaptionCycle& Cycle() const override;
};

// A caption that matches no row does nothing.
class AnimateTurtle : public CaptionCycleBehaviour {
 public:
  void Walk() { RunStep("Walk"); }
  void Eat() { RunStep("Eat"); }
  void HideTurtle() { RunStep("HideTurtle"); }
  void Idle() { RunStep("Idle"); }
  static void Bind(TypeBuilder<AnimateTurtle>& t);

 protected:
  const CaptionCycle& Cycle() const override;
};

// Writes "PRESS" when it starts; after the first press it cycles stand, horn,
// fly for good.
class AnimateUnicorn : public CaptionCycleBehaviour {
 public:
  void Stand() { RunStep("Stand"); }
  void Horn() { RunStep("Horn"); }
  void Fly() { RunStep("Fly"); }
  static void Bind(TypeBuilder<AnimateUnicorn>& t);

 protected:
  const CaptionCycle& Cycle() const override;
};

// The unicorn's cycle on the `unicornLove` model, flying with "FlyTwo", with its
// own log lines and the scene's first caption.
class AnimateUnicornLove : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> unicornLove;

  void Stand() { RunStep("Stand"); }
  void Horn() { RunStep("Horn"); }
  void Fly() { RunStep("Fly"); }
  static void Bind(TypeBuilder<AnimateUnicornLove>& t);

 protected:
  const CaptionCycle& Cycle() const override;
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

}  // namespace gemar
