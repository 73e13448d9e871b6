// The phone around the app: the system browser (http and https addresses only,
// opened by spawning the system opener directly, never through a shell; in a
// headless run only recorded in the trace), the camera permission, text
// resources by name (assets/resources/NAME.txt), app settings
// (assets/settings.yaml: the maker's home and help pages), app pause and the
// persistent data folder with its safely written files (save_file.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace gemar {

class World;

// A UTF-8 text's length in UTF-16 code units (what the app's texts count as
// characters: a letter beyond U+FFFF counts two), or nothing when it is not UTF-8.
std::optional<size_t> Utf16Length(std::string_view utf8);

inline constexpr const char* kCameraPermission = "android.permission.CAMERA";

class Device {
 public:
  explicit Device(World& world);

  // Opens a web address; false (with a log line) when it is not http or https.
  bool OpenURL(const std::string& url);

  // Settings read from assets/settings.yaml.
  const std::string& homePage() const { return homePage_; }
  std::string helpPage() const { return homePage_ + helpPath_; }

  // A text resource by name (assets/resources/NAME.txt, UTF-8, a leading
  // byte-order mark dropped), or nothing when there is none or it is not UTF-8.
  std::optional<std::string> LoadText(const std::string& name) const;

  // The camera permission: answered by the scenario or the player.
  bool HasUserAuthorizedPermission(const std::string& permission) const;
  void RequestUserPermission(const std::string& permission);
  void SetPermissionGranted(bool granted) { cameraGranted_ = granted; }
  // What the next request answers (the scenario's `permission:`).
  void SetPermissionAnswer(bool grant) { answerGrant_ = grant; }

  // The persistent data folder: the world's `dataFolder` setting when given,
  // else $XDG_DATA_HOME/gemar, else ~/.local/share/gemar.
  std::filesystem::path DataFolder() const;
  // Writes a file of the data folder atomically and traces `save` (path within
  // the folder, bytes, result); a failure is logged with the full path and the
  // app goes on. True when written.
  bool SaveData(const std::string& name, const std::string& bytes);

  // The app goes to the background (true) or comes back.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

 private:
  World& world_;
  std::string homePage_ = "https://www.orvane.com";
  std::string helpPath_ = "/pages/help";
  bool cameraGranted_ = true;
  bool answerGrant_ = true;
  bool paused_ = false;
};

}  // namespace gemar
