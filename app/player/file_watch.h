// Watches a few files for changes on disk (the scene file, its prefabs and
// assets), by their modification times and sizes, so that the player reloads a
// scene the author has just saved. A file that appears or goes is a change too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gemar {

class FileWatch {
 public:
  // Starts watching these files as they are now.
  void Watch(const std::vector<std::string>& files);
  // Whether any watched file differs from when it was last seen; each change
  // is reported once.
  bool Changed();
  const std::vector<std::string>& files() const { return files_; }

 private:
  struct Seen {
    bool exists = false;
    std::filesystem::file_time_type time{};
    uintmax_t size = 0;
    bool operator==(const Seen&) const = default;
  };
  static Seen Look(const std::string& file);

  std::vector<std::string> files_;
  std::vector<Seen> seen_;
};

}  // namespace gemar
