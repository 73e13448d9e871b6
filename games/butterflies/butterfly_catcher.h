// The catcher of the catch-the-butterflies game: a flower with a glowing ring,
// carried with the gem. The ring asks for the colours of the flock's templates
// in order; a butterfly of the asked colour is a point, lands on the flower and
// fills the colour bar for 6 s, then the next colour is asked; another colour
// spins the flower and costs a life. After the last colour it asks no more.
#pragma once

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/render/renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"
#include "platform/ui/canvas.h"

namespace gemar {

class GlobalFlock;
class ScoreManager;
class Timer;

class ButterflyFlower : public Behaviour {
 public:
  bool spin = false;
  Handle<Animator> animator;

  void Awake() override;
  // A one-frame pulse of the "Spin" flag, which starts the spin animation.
  void Spin();
  Routine Reset();

  static void Bind(TypeBuilder<ButterflyFlower>& t);
};

class ButterflyCatcher : public Behaviour {
 public:
  static constexpr float kCatchSeconds = 6;
  static constexpr const char* kTint = "_TintColor";

  bool catched = false;
  Handle<GameObject> catchedObject;
  Handle<GameObject> effect;
  Handle<ScoreManager> scoreManager;
  Handle<Timer> timer;
  Handle<GlobalFlock> globalFlock;
  Handle<AudioSource> catchSound;
  Handle<Renderer> glowRing;
  int colorId = 0;
  Handle<ButterflyFlower> flower;
  Handle<Image> colorFiller;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void Release();
  Routine FillColorIndicator();

  static void Bind(TypeBuilder<ButterflyCatcher>& t);

 private:
  // The colour asked for at index i: the mainColor of flock template i.
  bool ColourOf(int i, Color& out);
  void Ask(int i);
  int ColourCount() const;
  MissingRefs missing_;
};

}  // namespace gemar
