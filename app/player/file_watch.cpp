/*
 * Compares the files on disk with a snapshot of each; files_ and seen_ pair up by index, so Watch
 * refills both together.
 */
#include "app/player/file_watch.h"

namespace gemar {

FileWatch::Seen FileWatch::Look(const std::string& file) {
  std::error_code ec;
  Seen s;
  s.time = std::filesystem::last_write_time(file, ec);
  // A missing file gives the default Seen, so it equals itself until it appears.
  if (ec) return {};
  s.size = std::filesystem::file_size(file, ec);
  s.exists = !ec;
  return s;
}

void FileWatch::Watch(const std::vector<std::string>& files) {
  files_ = files;
  seen_.clear();
  for (auto& f : files_) seen_.push_back(Look(f));
}

bool FileWatch::Changed() {
  bool changed = false;
  for (size_t i = 0; i < files_.size(); ++i) {
    Seen now = Look(files_[i]);
    if (now == seen_[i]) continue;
    seen_[i] = now;
    changed = true;
  }
  return changed;
}

}  // namespace gemar
