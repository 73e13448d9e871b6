// The app's persistent data folder and the safe writing of the files in it.
// WriteFileAtomically never leaves a half-written file: it writes a temporary
// file beside the target, syncs it, renames it over the target and syncs the
// folder, so after a crash or kill the target is the old file or the new one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace gemar {

// $XDG_DATA_HOME/gemar, else $HOME/.local/share/gemar; "" when neither is set.
std::filesystem::path DefaultDataFolder();

// Writes `bytes` to `path` (creating its folder); "" on success, else why not.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file. `missing` tells a file that is not there from one that
// cannot be read; "" on success, else why not.
std::string ReadWholeFile(const std::filesystem::path& path, std::string& bytes, bool& missing);

// A new empty folder under the system's temporary folder, removed with all
// it holds when this goes: a scenario's `save_folder: fresh`, and tests. Its
// path is "" when none could be made.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path path;
};

// Renames a file aside as PATH.SUFFIX-N (the first N not taken), so that it is
// kept for whoever wants to look at it; the new path, or "" when it could not
// be moved (`error` says why).
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix, std::string& error);

}  // namespace gemar
