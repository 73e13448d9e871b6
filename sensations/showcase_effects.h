// Small behaviours that dress up the creature showcases: a switch between
// alternative objects with an effect in between (Switcher), a timed preview of
// one template after another (PreviewCycle), a sound on contact (SoundTrigger),
// wing-beat sounds for animation events (FlapWingsrScript), a one-time colour
// fade (MaterialColorChange), a sprite-sheet animation (AnimationPlay),
// removal after 2 s (TimedDestroy) and a scrolling texture (ScrollText).
#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace gemar {

class Switcher : public Behaviour {
 public:
  std::vector<Handle<GameObject>> switchableObjects;
  Handle<GameObject> effectinBetween;
  int delay = 0;  // whole seconds
  int id = 0;

  void Switch();
  static void Bind(TypeBuilder<Switcher>& t);

 private:
  Routine SwitchNext();
};

class PreviewCycle : public Behaviour {
 public:
  std::vector<Handle<GameObject>> previewTemplates;
  Handle<GameObject> startEffect;
  Handle<GameObject> endEffect;
  int current = 0;

  void ShowNext();
  static void Bind(TypeBuilder<PreviewCycle>& t);

 protected:
  void Start() override { current = 0; }

 private:
  Routine ShowSequence();
  GameObject* SpawnHere(const Handle<GameObject>& original);
};

class SoundTrigger : public Behaviour {
 public:
  Handle<ParticleSystem> ps;  // not read
  float delay = 0;
  static void Bind(TypeBuilder<SoundTrigger>& t);

 protected:
  void OnTriggerEnter(Collider& other) override { PlayFirst(); }
  void OnCollisionEnter(const Collision& collision) override { PlayFirst(); }

 private:
  void PlayFirst();
};

class FlapWingsrScript : public Behaviour {
 public:
  Handle<AudioSource> wingUp;
  Handle<AudioSource> wingDown;
  void wingsUp();
  void wingsDown();
  static void Bind(TypeBuilder<FlapWingsrScript>& t);
};

class MaterialColorChange : public Behaviour {
 public:
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  int cycleTime = 0;  // whole seconds
  static void Bind(TypeBuilder<MaterialColorChange>& t);

 protected:
  void Start() override;

 private:
  Routine Fade();
  Material* mat = nullptr;  // the object's own material
};

class AnimationPlay : public Behaviour {
 public:
  int colCount = 4;
  int rowCount = 4;
  int rowNumber = 0;
  int colNumber = 0;
  int totalCells = 4;
  int fps = 10;
  Vec2 offset{0, 0};
  Vec2 size{0, 0};
  int index = 0;
  float timing = 0;

  void SetSpriteAnimation(int colCount, int rowCount, int rowNumber, int colNumber, int totalCells, int fps);
  static void Bind(TypeBuilder<AnimationPlay>& t);

 protected:
  void Update() override;

 private:
  bool warned_ = false;
};

class TimedDestroy : public Behaviour {
 public:
  static void Bind(TypeBuilder<TimedDestroy>& t);

 protected:
  void Start() override;
};

class ScrollText : public Behaviour {
 public:
  float scrollSpeed = 0.5f;
  float offset = 0;
  static void Bind(TypeBuilder<ScrollText>& t);

 protected:
  void Update() override;
};

}  // namespace gemar
