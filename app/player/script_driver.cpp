/*
 * Plays a loaded scenario one frame at a time. Begin turns a step into entries of frames_, one
 * list of input actions per frame, and Tick sends the front entry to the sink. A wait step queues
 * nothing and sets waitUntil_ instead. A step is begun only when the queue is empty and no wait is
 * pending, so a click is aimed at the world as it stands at that moment.
 */
#include "app/player/script_driver.h"

#include <fmt/format.h>

#include "platform/run/world.h"
#include "app/lib/scene_query.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"

namespace gemar {

std::optional<Scenario> LoadPlayerScript(const std::string& file, std::vector<std::string>& errors) {
  std::optional<Scenario> s = ParseScenario(file, errors);
  if (!s) return std::nullopt;
  for (const Step& step : s->steps) {
    const char* refused = std::holds_alternative<CallStep>(step.action)     ? "call"
                          : std::holds_alternative<ExpectStep>(step.action) ? "expect"
                          : std::holds_alternative<DumpStep>(step.action)   ? "dump"
                                                                            : nullptr;
    if (refused)
      errors.push_back(fmt::format("{}:{}: {}: the player plays input steps only (use gemar run for {})", file,
                                   step.line, refused, refused));
  }
  // Errors already in the list on entry also make the load fail, so callers pass an empty list.
  if (!errors.empty()) return std::nullopt;
  return s;
}

bool ScriptDriver::Tick(World& world, ScriptSink& sink) {
  // Loops because a step may queue nothing: a wait that is over, or a frames step with count 0,
  // leads on to the next step within the same call. An empty entry does use up its frame, which is
  // how idle frames are played.
  for (;;) {
    if (waitUntil_) {
      if (world.time().time < *waitUntil_) return true;
      waitUntil_.reset();
    }
    if (!frames_.empty()) {
      for (auto& act : frames_.front()) act(sink);
      frames_.pop_front();
      return true;
    }
    // The call that sends the last entry still returns true; false comes on the call after it.
    if (next_ >= script_.steps.size()) return false;
    Begin(script_.steps[next_++], world);
  }
}

// Only queues or sets the wait, sending nothing itself. The actions capture by value because they
// run in later passes of Tick, after this function has returned.
void ScriptDriver::Begin(const Step& step, World& world) {
  using P = ScriptSink;
  auto problem = [&](const std::string& what) {
    problems_.push_back(fmt::format("{}:{}: {}", script_.file, step.line, what));
  };
  std::visit(
      [&](const auto& s) {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, ClickStep>) {
          // As `gemar run` aims: the object's button, switch, drop-down or
          // slider, topmost at its centre, with no other drop-down's list open.
          GameObject* obj = world.Find(s.object, true);
          Component* control = obj && obj->activeInHierarchy() ? ClickTargetOf(*obj).control : nullptr;
          std::optional<Vec2> at = obj ? world.ui().ScreenCenterOf(*obj) : std::nullopt;
          Dropdown* open = world.ui().OpenDropdown();
          if (!control || !at || world.ui().ControlAt(*at) != control || (open && open != control)) {
            problem(fmt::format("click: \"{}\" is not reachable (no active, topmost control there)", s.object));
            Then({});  // the step still takes its frame, as the headless runner's does not play
            return;
          }
          // Press and release take two successive frames, and the release goes to the pressed
          // point even if the control has moved by then.
          Vec2 p = *at;
          Then({[p](ScriptSink& k) { k.Pointer(P::Down, p, 0); }});
          Then({[p](ScriptSink& k) { k.Pointer(P::Up, p, 0); }});
        } else if constexpr (std::is_same_v<T, FramesStep>) {
          for (int64_t i = 0; i < s.count; ++i) Then({});
        } else if constexpr (std::is_same_v<T, WaitStep>) {
          // The small amount taken off lets the wait end on the intended frame when summed frame
          // times fall just short of it.
          waitUntil_ = world.time().time + s.seconds - 1e-6;
        } else if constexpr (std::is_same_v<T, PointerStep>) {
          PointerStep st = s;
          if (st.action == PointerStep::Release) {
            Then({[st](ScriptSink& k) { k.Pointer(P::Up, st.at, st.pointer); }});
            return;
          }
          Then({[st](ScriptSink& k) { k.Pointer(P::Down, st.at, st.pointer); }});
          if (st.action == PointerStep::Tap) Then({[st](ScriptSink& k) { k.Pointer(P::Up, st.at, st.pointer); }});
        } else if constexpr (std::is_same_v<T, DragStep>) {
          DragStep st = s;
          Then({[st](ScriptSink& k) { k.Pointer(P::Down, st.from, st.pointer); }});
          // Counting from 1 skips the start point, already pressed, and ends on st.to: 4 frames
          // from x 0 to 100 move to 25, 50, 75 and 100, so the drag takes 6 frames in all.
          for (int i = 1; i <= st.frames; ++i) {
            Vec2 p = st.from + (st.to - st.from) * (static_cast<float>(i) / static_cast<float>(st.frames));
            Then({[p, st](ScriptSink& k) { k.Pointer(P::Move, p, st.pointer); }});
          }
          Then({[st](ScriptSink& k) { k.Pointer(P::Up, st.to, st.pointer); }});
        } else if constexpr (std::is_same_v<T, WheelStep>) {
          float d = s.delta;
          Then({[d](ScriptSink& k) { k.Wheel(d); }});
        } else if constexpr (std::is_same_v<T, PinchStep>) {
          const auto& o = world.options();
          Vec2 c = s.center.value_or(Vec2(o.screenWidth / 2.0f, o.screenHeight / 2.0f));
          // Both fingers act in the same frame, each half the distance from the centre: distance
          // 200 around x 540 puts pointer 0 at 440 and pointer 1 at 640.
          auto fingers = [c](float distance, P::PointerPhase phase) {
            return std::vector<Action>{[=](ScriptSink& k) { k.Pointer(phase, c - Vec2(distance / 2, 0), 0); },
                                       [=](ScriptSink& k) { k.Pointer(phase, c + Vec2(distance / 2, 0), 1); }};
          };
          Then(fingers(s.from, P::Down));
          for (int i = 1; i <= s.frames; ++i)
            Then(fingers(s.from + (s.to - s.from) * (static_cast<float>(i) / static_cast<float>(s.frames)), P::Move));
          Then(fingers(s.to, P::Up));
        } else if constexpr (std::is_same_v<T, KeyStep>) {
          KeyCode key = s.key;
          // With a value given, only that half of the key press is sent, so a key can be held
          // across steps.
          if (s.down) {
            bool down = *s.down;
            Then({[key, down](ScriptSink& k) { k.Key(key, down); }});
            return;
          }
          Then({[key](ScriptSink& k) { k.Key(key, true); }});
          Then({[key](ScriptSink& k) { k.Key(key, false); }});
        } else if constexpr (std::is_same_v<T, MarkerStep>) {
          MarkerReport r = s.report;
          Then({[r](ScriptSink& k) { k.Marker(r); }});
        } else if constexpr (std::is_same_v<T, PauseStep>) {
          bool paused = s.paused;
          Then({[paused](ScriptSink& k) { k.Pause(paused); }});
        }
        // call, expect and dump are refused when the script is loaded.
      },
      step.action);
}

}  // namespace gemar
