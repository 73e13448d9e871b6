// Scene files and prefabs, parsed once and kept for the process: a scene visited
// again, or a prefab that many scenes use, is not parsed again at every load.
// Each entry is keyed by the file's path, modification time and size, so an
// edited file is read afresh at its next load. Readers must not change the nodes.
#pragma once

#include <yaml-cpp/yaml.h>

#include <string>

namespace gemar {

// The parsed document of `path`; throws what YAML::LoadFile throws (YAML::BadFile
// when the file cannot be read, YAML::ParserException when it is malformed).
// A file that fails is not kept, so the next load reports it again.
const YAML::Node ParsedFile(const std::string& path);

}  // namespace gemar
