// Small behaviours that decide when an object shows: a model that appears after
// a delay (DelayObjectView), an object hidden after a delay (HIdeObjectScript),
// an object that starts hidden (DefaultDisabler) or hides itself again a while
// after each activation (AutoDisabler), and one that pulls another object under
// itself whenever it is activated (AutoAttach). None knows about the marker.
#pragma once

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace gemar {

// One action a delay after the object is created. Deactivation stops the
// waiting routine; the rest of the wait then runs on the next activation, so
// the action is never lost. A negative delay is skipped with a log line.
class OnceAfterDelay : public Behaviour {
 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual float Delay() const = 0;
  virtual const char* DelayName() const = 0;
  virtual void Prepare() {}  // when the object is created
  virtual void Act() = 0;    // once the delay has passed

  bool pending = false;
  double remaining = 0;  // seconds of the wait still to run

 private:
  Routine Wait();
  double until_ = 0;
};

class DelayObjectView : public OnceAfterDelay {
 public:
  float DelayTime = 0;
  static void Bind(TypeBuilder<DelayObjectView>& t);

 protected:
  float Delay() const override { return DelayTime; }
  const char* DelayName() const override { return "DelayTime"; }
  void Prepare() override { SetMeshShown(false); }
  void Act() override { SetMeshShown(true); }

 private:
  void SetMeshShown(bool on);
};

class HIdeObjectScript : public OnceAfterDelay {
 public:
  Handle<GameObject> hideObject;
  float seconds = 0;
  static void Bind(TypeBuilder<HIdeObjectScript>& t);

 protected:
  float Delay() const override { return seconds; }
  const char* DelayName() const override { return "seconds"; }
  void Act() override;
};

class DefaultDisabler : public Behaviour {
 public:
  static void Bind(TypeBuilder<DefaultDisabler>& t);

 protected:
  void Awake() override { gameObject().SetActive(false); }
};

class AutoDisabler : public Behaviour {
 public:
  int delay = 0;  // seconds
  void Disable() { gameObject().SetActive(false); }
  static void Bind(TypeBuilder<AutoDisabler>& t);

 protected:
  void Awake() override { gameObject().SetActive(false); }
  void OnEnable() override;
};

class AutoAttach : public Behaviour {
 public:
  Handle<GameObject> targetObject;
  static void Bind(TypeBuilder<AutoAttach>& t);

 protected:
  void OnEnable() override;
};

}  // namespace gemar
