// A new empty folder under the system's temporary folder, removed with
// everything in it when the object goes: for tests that write files (save
// files), so that none of them ever touches a real home folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace gemar::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gemar-test-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;

  std::filesystem::path path;
};

}  // namespace gemar::testing
