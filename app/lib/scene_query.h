// Reading the live scene by name for scenario steps: the first component of a
// type, a field by "field" or "Type.field" (working state included), an
// object's pose, and every field of an object for a dump.
#pragma once

#include <yaml-cpp/yaml.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace gemar
