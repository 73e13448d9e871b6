/*
 * Keeps files whole on disk and reports trouble as text: an empty string means success, and an
 * empty path means that there is nothing to use. WriteFileAtomically takes its steps in a fixed
 * order, from temporary file to rename, and gives up if one of them fails. MoveAside and
 * ScratchFolder pick names that are not in use yet.
 */
#include "platform/device/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace gemar {

namespace fs = std::filesystem;

namespace {

// Call it straight after the failing call, before anything else can change errno.
std::string Errno(std::string_view what, const fs::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

// Writes everything, retrying short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

ScratchFolder::ScratchFolder() {
  // TMPDIR may name anything; a bad one gives no folder, not an exception.
  std::error_code ec;
  fs::path temp = fs::temp_directory_path(ec);
  if (ec) return;
  std::string pattern = (temp / "gemar-XXXXXX").string();
  // mkdtemp fills in the X's in place, so it needs a writable string; path is set only if the
  // folder was made.
  if (::mkdtemp(pattern.data())) path = pattern;
}

ScratchFolder::~ScratchFolder() {
  if (path.empty()) return;
  std::error_code ec;
  // A test may have left it read-only.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path, ec);
}

fs::path DefaultDataFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "gemar";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/gemar";
  return {};
}

std::string WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  fs::create_directories(folder, ec);
  if (ec) return "cannot create the folder " + folder.string() + ": " + ec.message();

  // One temporary name per process, so that two writers never share one.
  fs::path temp = path;
  // Beside the target, because rename replaces a file in one step only within one file system. For
  // "a.dat" in process 42 this is "a.dat.tmp-42".
  temp += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Errno("cannot create", temp);
  bool written = WriteAll(fd, bytes);
  std::string error = written ? "" : Errno("cannot write", temp);
  // The bytes must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  if (written && ::fsync(fd) != 0) error = Errno("cannot sync", temp);
  if (::close(fd) != 0 && error.empty()) error = Errno("cannot close", temp);
  if (error.empty() && ::rename(temp.c_str(), path.c_str()) != 0) error = Errno("cannot rename over", path);
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return error;
  }
  // The rename itself is only durable once the folder's entry is on disk.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return "";
}

std::string ReadWholeFile(const fs::path& path, std::string& bytes, bool& missing) {
  std::error_code ec;
  // If the check itself fails, the file is not called missing; opening it decides.
  missing = !fs::exists(path, ec) && !ec;
  if (missing) return "it does not exist";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot be opened";
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return "cannot be read";
  bytes = s.str();
  return "";
}

fs::path MoveAside(const fs::path& path, std::string_view suffix, std::string& error) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = path;
    aside += "." + std::string(suffix) + "-" + std::to_string(n);
    // rename would replace an existing file, so taken names are skipped: with "a.dat.bad-1" there,
    // "a.dat" and "bad" give "a.dat.bad-2".
    if (fs::exists(aside, ec)) continue;
    fs::rename(path, aside, ec);
    if (ec) {
      error = ec.message();
      return {};
    }
    return aside;
  }
  error = "every name for it is taken";
  return {};
}

}  // namespace gemar
