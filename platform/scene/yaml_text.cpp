/*
 * Loads YAML files under a size limit, turns parser exceptions into "file:line: message" text, and
 * finds keys given twice in a map. Marks count lines from 0, while the lines reported here count
 * from 1.
 */
#include "platform/scene/yaml_text.h"

#include <fmt/format.h>

#include <yaml-cpp/depthguard.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace gemar {

namespace {

// Whether line `index` (from 0) of the file, or the one before it, is indented with a tab.
bool TabIndented(const std::string& file, int index) {
  std::ifstream in(file);
  std::string line;
  for (int i = 0; i <= index && std::getline(in, line); ++i) {
    if (i < index - 1) continue;
    // On a line of only blanks this is npos, and the substr below then takes the whole line.
    size_t text = line.find_first_not_of(" \t");
    if (line.substr(0, text).find('\t') != std::string::npos) return true;
  }
  return false;
}

}  // namespace

YAML::Node LoadYamlFile(const std::string& path) {
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  // Checked before parsing, so an oversized file is never read. If the size cannot be had,
  // LoadFile reports the failure itself.
  if (!ec && size > kMaxYamlFileBytes)
    throw YAML::ParserException(YAML::Mark::null_mark(),
                                fmt::format("the file is {} bytes, more than the {} a file may hold", size,
                                            kMaxYamlFileBytes));
  return YAML::LoadFile(path);
}

std::string YamlErrorText(const std::string& file, const YAML::Exception& e) {
  int line = e.mark.is_null() ? 0 : e.mark.line + 1;
  if (auto* deep = dynamic_cast<const YAML::DeepRecursion*>(&e))
    return fmt::format("{}:{}: nesting {} levels deep, deeper than a file may go", file, line, deep->depth());
  if (!e.mark.is_null() && TabIndented(file, e.mark.line))
    return fmt::format("{}:{}: tabs cannot indent YAML; use spaces ({})", file, line, e.msg);
  return fmt::format("{}:{}: {}", file, line, e.msg);
}

void ForEachRepeatedKey(const YAML::Node& map, const std::function<void(const YAML::Node& key, int firstLine)>& repeated) {
  if (!map.IsMap()) return;
  std::map<std::string, int> first;
  for (auto kv : map) {
    if (!kv.first.IsScalar()) continue;
    int line = kv.first.Mark().line + 1;
    auto [it, isNew] = first.emplace(kv.first.Scalar(), line);
    if (!isNew) repeated(kv.first, it->second);
  }
}

}  // namespace gemar
