/*
 * Ties the app to the machine around it, with the world supplying options, trace and log. Settings
 * are read once, in the constructor, while the data folder is worked out anew at each use. Saves,
 * permission requests, pause changes and accepted browser addresses leave trace events, so a
 * headless run can be checked by its trace.
 */
#include "platform/device/device.h"

#include <spawn.h>
#include <sys/wait.h>
#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/ar/camera_device.h"
#include "platform/ar/tracker.h"
#include "platform/device/save_file.h"
#include "platform/run/world.h"

extern char** environ;

namespace gemar {

Device::Device(World& world) : world_(world) {
  // The settings file is optional: without it the built-in defaults stand.
  std::string file = world.options().assetsDir + "/settings.yaml";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return;
  try {
    // Each key stands alone: one that is absent keeps its default, and a home page already read
    // stays if the help path then fails to convert.
    YAML::Node s = YAML::LoadFile(file);
    if (s["homePage"]) homePage_ = s["homePage"].as<std::string>();
    if (s["helpPath"]) helpPath_ = s["helpPath"].as<std::string>();
  } catch (const YAML::Exception& e) {
    world.log().Format("{}:{}: {}", file, e.mark.line + 1, e.msg);
  }
}

std::filesystem::path Device::DataFolder() const {
  const std::string& setting = world_.options().dataFolder;
  return setting.empty() ? DefaultDataFolder() : std::filesystem::path(setting);
}

bool Device::SaveData(const std::string& name, const std::string& bytes) {
  std::filesystem::path folder = DataFolder();
  // An empty folder is caught before the join, since a bare name would be written into the working
  // directory.
  std::string error = folder.empty() ? "there is no data folder (neither XDG_DATA_HOME nor HOME is set)"
                                     : WriteFileAtomically(folder / name, bytes);
  world_.trace().Add("save", {{"path", name}, {"bytes", static_cast<int64_t>(bytes.size())},
                              {"result", error.empty() ? std::string("ok") : "failed: " + error}});
  if (!error.empty()) world_.log().Format("Not saved {}: {}; playing on unsaved", (folder / name).string(), error);
  return error.empty();
}

bool Device::OpenURL(const std::string& url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    world_.log().Format("Not opening \"{}\": only http and https addresses are opened", url);
    return false;
  }
  world_.trace().Add("browser", {{"url", url}});
  if (world_.options().headless) return true;
  // The address is one argument of the opener, never a shell command line.
  pid_t pid;
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    world_.log().Format("Could not start the browser for \"{}\"", url);
    return false;
  }
  // The opener exits once it has handed the address over; reap it without
  // making the app wait.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

std::optional<std::string> Device::LoadText(const std::string& name) const {
  // The name becomes part of a path, so separators and ".." are refused, even inside a name such
  // as "a..b".
  if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return std::nullopt;
  std::ifstream in(world_.options().assetsDir + "/resources/" + name + ".txt", std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  // An empty file has length 0, which is still a value, so it loads as empty text.
  if (!Utf16Length(text)) return std::nullopt;
  // A byte-order mark is the file's, not the text's.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  return text;
}

std::optional<size_t> Utf16Length(std::string_view s) {
  size_t units = 0;
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // A lead byte of no known form is caught first, as -1 would wrap in the cast; the second test
    // catches a sequence cut off by the end.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return std::nullopt;
    // Keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F, leaving 3;
    // the loop then makes (3 << 6) | 0x29 = 0xE9, one unit.
    uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c >> 6) != 0x2) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return std::nullopt;
    units += cp >= 0x10000 ? 2 : 1;
    i += static_cast<size_t>(extra) + 1;
  }
  return units;
}

bool Device::HasUserAuthorizedPermission(const std::string& permission) const {
  return permission != kCameraPermission || cameraGranted_;
}

void Device::RequestUserPermission(const std::string& permission) {
  world_.trace().Add("permission", {{"request", permission}});
  // The answer takes effect before this returns, and a refusal also withdraws an earlier grant.
  if (permission == kCameraPermission) cameraGranted_ = answerGrant_;
}

void Device::SetPaused(bool paused) {
  // Repeating the current state must not trace or queue a second pause.
  if (paused == paused_) return;
  paused_ = paused;
  world_.trace().Add("pause", {{"paused", paused}});
  world_.SetPaused(paused);
  if (paused) world_.cameraDevice().Paused();
  world_.tracker().QueuePause(paused);
}

}  // namespace gemar
