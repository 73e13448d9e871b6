// What the YAML files of scenes, prefabs, controllers and scenarios share: a
// parse error told with its file and line (naming a tab in the indentation as
// the cause, since YAML cannot indent with tabs), and the keys of a map given
// twice, which the parser would otherwise take silently.
#pragma once

#include <yaml-cpp/yaml.h>

#include <functional>
#include <string>

namespace gemar {

// "FILE:LINE: message" for a parse error of `file`.
std::string YamlErrorText(const std::string& file, const YAML::Exception& e);

// Calls `repeated(key, firstLine)` for every key of `map` that an earlier key
// of the same map already gave (lines count from 1).
void ForEachRepeatedKey(const YAML::Node& map, const std::function<void(const YAML::Node& key, int firstLine)>& repeated);

}  // namespace gemar
