// Reading the live scene by name for scenario steps: the first component of a
// type, a field by "field" or "Type.field" (working state included), an
// object's pose, every field of an object for a dump, and what the
// immediate-mode pass drew.
#pragma once

#include <yaml-cpp/yaml.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/trace.h"
#include "platform/run/world.h"

namespace gemar {

// The first component of that type (or a type derived from it) in the active
// scene, inactive objects included; nullptr when there is none.
Component* FirstComponentOfType(const World& world, const TypeInfo& type);

// A field of one of the object's components. `typeField` is "field" (the first
// component that has it) or "Type.field"; "Transform.position", "rotation",
// "localPosition", "localRotation" and "localScale" read the pose (world
// position and rotation, Euler degrees). Empty, with `error` set, when nothing fits.
std::optional<YAML::Node> ReadObjectField(const GameObject& obj, const std::string& typeField, std::string& error);
// A field of this component: "field", or "Type.field" naming its type or a base.
std::optional<YAML::Node> ReadComponentField(const Component& c, const std::string& typeField, std::string& error);

// "Type.field" → value text for every field of every component of the object.
std::vector<std::pair<std::string, std::string>> DumpFields(const GameObject& obj);

// The canvas control a `click` on the object aims at: its Button, else its
// Toggle, Dropdown or Slider (the order in which the event system looks on one
// object), with the type's name for messages; no control when it has none.
struct ClickTarget {
  Component* control = nullptr;
  const char* type = "";
  bool interactable = false;
};
ClickTarget ClickTargetOf(GameObject& obj);

// The `dump` step's name for the immediate-mode pass instead of an object path.
inline constexpr const char* kGuiDumpName = "@gui";

// What the last repaint pass of the immediate-mode interface drew, in drawing
// order: one event's fields per window, label or button: `gui` (the kind),
// `window` (a window's own id; for a label or button the window it is in, -1
// for none), `rect` ("[x, y, w, h]", screen pixels from the top-left corner),
// `text` (a window's title), `fontSize` (as drawn), and `pressed` for buttons.
using TraceFields = std::vector<std::pair<std::string, TraceValue>>;
std::vector<TraceFields> GuiDumpFields(const World& world);

}  // namespace gemar
