// The thirteen creature behaviours of the Sensations AR scenes. Each one is a
// caption cycle (see caption_cycle.h): its table lives in creatures.cpp, and
// every step of the table is bound as an operation of its name that a scene can
// call.
#pragma once

#include <string_view>

#include "sensations/caption_cycle.h"

namespace gemar {

// Fly, land, sting and walk; "Colony" swaps the bee for its hive and the next
// press brings the bee back, so presses reach it while its own object is inactive.
class AnimateBee : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> beeHive;

  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateBee>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

class AnimateBlueMorpho : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> Mbutterfly;
  Handle<GameObject> flock;

  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateBlueMorpho>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

class AnimateCobra : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> Cobra;

  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateCobra>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

// Only the caption changes; `anim` is set in the scene and no step uses it.
class AnimateDragon : public CaptionCycleBehaviour {
 public:
  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateDragon>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
};

// Sets animation flags instead of playing states; a caption that matches no row
// does nothing, and "landing" is never set back to false.
class AnimateHummingBird : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> flowerForFeeding;

  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateHummingBird>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

class AnimateKitten : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> Ckitten;

  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateKitten>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

class AnimateLadyBug : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> LadyBug;

  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateLadyBug>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

// The type name keeps the spelling the creature scenes use.
class AnimateLizzard : public CaptionCycleBehaviour {
 public:
  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateLizzard>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
};

class AnimateMonarch : public CaptionCycleBehaviour {
 public:
  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateMonarch>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
};

// `Die` is outside the cycle: no press leads to it, a scene may bind it.
class AnimateSpider : public CaptionCycleBehaviour {
 public:
  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateSpider>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
};

// A caption that matches no row does nothing.
class AnimateTurtle : public CaptionCycleBehaviour {
 public:
  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateTurtle>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
};

// Writes "PRESS" when it starts; after the first press it cycles stand, horn,
// fly for good.
class AnimateUnicorn : public CaptionCycleBehaviour {
 public:
  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateUnicorn>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
};

// The unicorn's cycle on the `unicornLove` model, flying with "FlyTwo", with its
// own log lines and the scene's first caption.
class AnimateUnicornLove : public CaptionCycleBehaviour {
 public:
  Handle<GameObject> unicornLove;

  static const CaptionCycle& Table();
  static void Bind(TypeBuilder<AnimateUnicornLove>& t);

 protected:
  const CaptionCycle& Cycle() const override { return Table(); }
  Handle<GameObject>* ObjectField(std::string_view name) override;
};

}  // namespace gemar
