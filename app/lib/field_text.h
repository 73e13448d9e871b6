// Field values as the runner shows and compares them: a field written through
// its reflection entry as a YAML value becomes one line of text for dumps, and
// `expect ... equals` compares it with the scenario's value.
#pragma once

#include <yaml-cpp/yaml.h>

#include <string>

#include "platform/core/math.h"

namespace gemar {

// "[0, 1.5, 2]", "{target: Hub, call: GoHome}", "Fly", "null". Numbers are
// shown at the precision of the engine's floats.
std::string FieldText(const YAML::Node& value);
std::string VecText(Vec3 v);

// Whether a field value equals what the scenario expects. Two values that both
// read as numbers compare within `within`; lists and maps compare element by
// element; true/false compare as such; other values compare as text.
bool FieldEquals(const YAML::Node& expected, const YAML::Node& found, double within);

}  // namespace gemar
