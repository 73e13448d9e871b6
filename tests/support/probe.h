// A behaviour for engine tests: it writes every lifecycle step it receives into
// one journal ("Name.Step"), can hang an action on any step, and has by-name
// operations for delayed calls, messages and listener entries. ProbeRegistry()
// is the app's registry with Probe added, for TestWorld and fixture scenes.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/lib/registry.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/listeners.h"
#include "platform/ui/gui.h"

namespace gemar::testing {

class Probe : public Behaviour {
 public:
  // Set in scenes and copied by Instantiate.
  int pings = 0;
  Handle<GameObject> other;
  Handle<Probe> peer;
  std::vector<Handle<GameObject>> items;
  Listeners onPing;
  // Working state: dumps read it, a scene cannot set it.
  int steps = 0;

  int lastArg = 0;
  std::string lastText;
  Handle<GameObject> held;
  Vec3 awakePosition{0, 0, 0};
  // Runs after the step of that name has been written down.
  std::map<std::string, std::function<void(Probe&)>> on;

  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }
  // Actions for probes a test does not build itself (scene objects, copies),
  // keyed "ObjectName.Step".
  static std::map<std::string, std::function<void(Probe&)>>& Hooks() {
    static std::map<std::string, std::function<void(Probe&)>> hooks;
    return hooks;
  }
  static void Reset() {
    Journal().clear();
    Hooks().clear();
  }
  // The journal entries of one object, without its name.
  static std::vector<std::string> StepsOf(const std::string& name) {
    std::vector<std::string> out;
    for (auto& line : Journal())
      if (line.starts_with(name + ".")) out.push_back(line.substr(name.size() + 1));
    return out;
  }

  void Note(const std::string& step) {
    ++steps;
    std::string key = gameObject().name + "." + step;
    Journal().push_back(key);
    // Copies: an action may change the tables.
    if (auto it = on.find(step); it != on.end()) {
      auto action = it->second;
      action(*this);
    }
    if (auto it = Hooks().find(key); it != Hooks().end()) {
      auto action = it->second;
      action(*this);
    }
  }

  void Awake() override {
    awakePosition = transform().position();
    Note("Awake");
  }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  // The immediate-mode pass calls OnGUI several times a frame; the journal
  // notes it once, at the repaint pass.
  void OnGUI() override {
    if (GuiPass* pass = GuiPass::current(); !pass || pass->eventType() == GuiEventType::Repaint) Note("OnGUI");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

  void Ping() {
    ++pings;
    Note("Ping");
    onPing.Invoke();
  }
  void Count(int n) {
    lastArg = n;
    Note("Count");
  }
  void Say(std::string text) {
    lastText = text;
    Note("Say");
  }
  void Hold(GameObject* obj) {
    held = obj;
    Note("Hold");
  }
  // Every frame, until stopped.
  Routine Ticks() {
    for (;;) {
      Note("Tick");
      co_await NextFrame{};
    }
  }

  static void Bind(TypeBuilder<Probe>& t) {
    t.Base<Behaviour>()
        .Field("pings", &Probe::pings)
        .Field("other", &Probe::other)
        .Field("peer", &Probe::peer)
        .Field("items", &Probe::items)
        .Field("onPing", &Probe::onPing)
        .State("steps", &Probe::steps)
        .Op("Ping", &Probe::Ping)
        .Op("Count", &Probe::Count)
        .Op("Say", &Probe::Say)
        .Op("Hold", &Probe::Hold)
        .Op("Ticks", &Probe::Ticks);
  }
};

// A second behaviour type, for messages that reach several receivers.
class Echo : public Behaviour {
 public:
  int pings = 0;
  void Ping() {
    ++pings;
    Probe::Journal().push_back(gameObject().name + ".EchoPing");
  }
  static void Bind(TypeBuilder<Echo>& t) { t.Base<Behaviour>().Op("Ping", &Echo::Ping); }
};

inline const TypeRegistry& ProbeRegistry() {
  static const TypeRegistry* registry = [] {
    auto* r = new TypeRegistry();
    RegisterAll(*r);
    r->Add<Probe>("Probe");
    r->Add<Echo>("Echo");
    return r;
  }();
  return *registry;
}

// Steps as written for one object, joined: "Awake OnEnable Start".
inline std::string Joined(const std::vector<std::string>& steps) {
  std::string out;
  for (auto& s : steps) out += (out.empty() ? "" : " ") + s;
  return out;
}

}  // namespace gemar::testing
