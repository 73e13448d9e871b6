// What the YAML files of scenes, prefabs, controllers and scenarios share: a
// parse error told with its file and line (naming a tab in the indentation as
// the cause, since YAML cannot indent with tabs), and the keys of a map given
// twice, which the parser would otherwise take silently.
#pragma once

#include <yaml-cpp/yaml.h>

#include <functional>
#include <string>

namespace gemar {

// What one YAML file may be, well above any real scene, controller or scenario:
// beyond these a file is refused with a clear error rather than exhausting the app.
inline constexpr uintmax_t kMaxYamlFileBytes = 4u << 20;  // 4 MiB

// YAML::LoadFile, refusing a file larger than kMaxYamlFileBytes (a
// YAML::ParserException naming its size). Nesting is bounded by the parser
// itself (YAML::DeepRecursion), which YamlErrorText names with its depth.
YAML::Node LoadYamlFile(const std::string& path);

// "FILE:LINE: message" for a parse error of `file`.
std::string YamlErrorText(const std::string& file, const YAML::Exception& e);

// Calls `repeated(key, firstLine)` for every key of `map` that an earlier key
// of the same map already gave (lines count from 1).
void ForEachRepeatedKey(const YAML::Node& map, const std::function<void(const YAML::Node& key, int firstLine)>& repeated);

}  // namespace gemar
