/*
 * Turns recorded input into the text of a scenario file. Text() writes a header from the start
 * settings, then walks the frames in order, where an empty slot is a frame without input. Runs of
 * empty slots merge into one `frames` step, and a press or key-down followed at once by its
 * release can become a single step. The helpers above it only format values and compare
 * neighbouring inputs.
 */
#include "app/player/recorder.h"

#include <fmt/format.h>

#include "platform/ar/image_target.h"

namespace gemar {

namespace {

// Shortest text that reads back as the same float.
std::string Num(float v) { return fmt::format("{}", v); }
std::string Point(Vec2 p) { return fmt::format("[{}, {}]", Num(p.x), Num(p.y)); }
std::string Vec(Vec3 v) { return fmt::format("[{}, {}, {}]", Num(v.x), Num(v.y), Num(v.z)); }

std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Pointer 0 gets the short form, `tap: [1.5, 2.5]`; another pointer needs the map, `tap: {at:
// [1.5, 2.5], pointer: 1}`.
std::string PointerStepText(const char* step, const RecordedInput& in) {
  if (in.pointer == 0) return fmt::format("{}: {}", step, Point(in.at));
  return fmt::format("{}: {{at: {}, pointer: {}}}", step, Point(in.at), in.pointer);
}

std::string MarkerStepText(const MarkerReport& r) {
  std::string s = "marker: {";
  if (!r.target.empty()) s += "target: " + Quoted(r.target) + ", ";
  // The status value is the index, so the name table must follow the enum's order.
  s += std::string("status: ") + EnumNames<TrackingStatus>::names[static_cast<int>(r.status)].second;
  if (r.hasPose) s += ", position: " + Vec(r.position) + ", rotation: " + Vec(r.rotation);
  return s + "}";
}

bool PairsWith(const RecordedInput& a, const std::optional<RecordedInput>& b, RecordedInput::Kind second) {
  return b && b->kind == second && b->pointer == a.pointer;
}

}  // namespace

std::string Recorder::Text() const {
  std::string out = "# Recorded by gemar play --record; replay it with gemar run.\n";
  bool index = !start_.scene.empty() && start_.scene.find_first_not_of("0123456789") == std::string::npos;
  out += "start: " + (index ? start_.scene : Quoted(start_.scene)) + "\n";
  out += fmt::format("seed: {}\nfps: {}\nscreen: [{}, {}]\npermission: {}\nsteps:\n", start_.seed, start_.fps,
                     start_.screenWidth, start_.screenHeight, start_.permission);
  int64_t idle = 0;
  auto step = [&](const std::string& s) {
    // Quiet frames are flushed before the step, which keeps the order: two empty slots and a press
    // give `frames: 2`, then the press.
    if (idle > 0) out += fmt::format("  - frames: {}\n", idle);
    idle = 0;
    out += "  - " + s + "\n";
  };
  for (size_t i = 0; i < frames_.size(); ++i) {
    const auto& f = frames_[i];
    if (!f) {
      ++idle;
      continue;
    }
    const std::optional<RecordedInput> none;
    const auto& next = i + 1 < frames_.size() ? frames_[i + 1] : none;
    switch (f->kind) {
      case RecordedInput::Press:
        // Two frames, press then release, are one step when they say the same.
        if (PairsWith(*f, next, RecordedInput::Release) && f->pointer == 0 && !f->control.empty() &&
            next->control == f->control) {
          // Tried before `tap`, so a shared control name wins even when the position moved between
          // the two frames.
          step("click: " + Quoted(f->control));
          ++i;
        } else if (PairsWith(*f, next, RecordedInput::Release) && next->at == f->at) {
          step(PointerStepText("tap", *f));
          ++i;
        } else {
          step(PointerStepText("press", *f));
        }
        break;
      case RecordedInput::Move: step(PointerStepText("move", *f)); break;
      case RecordedInput::Release: step(PointerStepText("release", *f)); break;
      case RecordedInput::Key:
        // A key not released in the very next slot is written with `down: true`, and its release
        // becomes a step of its own.
        if (f->down && next && next->kind == RecordedInput::Key && next->key == f->key && !next->down) {
          step(std::string("key: ") + KeyCodeName(f->key));
          ++i;
        } else {
          step(fmt::format("key: {{name: {}, down: {}}}", KeyCodeName(f->key), f->down));
        }
        break;
      case RecordedInput::Wheel: step("wheel: " + Num(f->wheel)); break;
      case RecordedInput::Marker: step(MarkerStepText(f->marker)); break;
    }
  }
  // Quiet frames after the last input have no later step to flush them.
  if (idle > 0) out += fmt::format("  - frames: {}\n", idle);
  return out;
}

}  // namespace gemar
