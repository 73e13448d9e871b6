/*
 * Keeps parsed YAML documents in a process-wide map behind one mutex, which stays held during
 * parsing.
 */
#include "platform/scene/parsed_files.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "platform/scene/yaml_text.h"

namespace gemar {

namespace {
struct Entry {
  std::filesystem::file_time_type modified;
  uintmax_t size = 0;
  YAML::Node doc;
};
}  // namespace

const YAML::Node ParsedFile(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, Entry> files;
  std::error_code ec;
  auto modified = std::filesystem::last_write_time(path, ec);
  // Skipped after a failed time query, since a successful call would clear ec and hide the
  // failure.
  uintmax_t size = ec ? 0 : std::filesystem::file_size(path, ec);
  if (ec) return LoadYamlFile(path);  // gone or unreadable: let the parser say so
  std::lock_guard lock(mutex);
  auto it = files.find(path);
  if (it != files.end() && it->second.modified == modified && it->second.size == size) return it->second.doc;
  // A throw here leaves the map untouched, and nothing is stored for the failed version.
  YAML::Node doc = LoadYamlFile(path);
  files[path] = Entry{modified, size, doc};
  return doc;
}

}  // namespace gemar
