/*
 * Turns progress into YAML text with a checksum and back, and moves it to and from the data
 * folder. SaveProgress passes EncodeProgress's text to the device; LoadProgress reads the file,
 * has DecodeProgress test it and returns default progress when that fails. Failures travel as a
 * reason string, empty on success, which LoadProgress logs. Encoder and decoder must agree byte
 * for byte on what the checksum covers: everything before the last line, including the line end in
 * front of it.
 */
#include "games/stack/stack_save.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "platform/device/device.h"
#include "platform/device/save_file.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// Shared by writer and reader; the reader skips exactly this length to reach the digits, so the
// trailing space matters.
constexpr std::string_view kChecksumKey = "checksum: ";

// 32-bit FNV-1a, which relies on unsigned wrap-around. Reading bytes as unsigned char gives the
// same hash for non-ASCII skin names whether or not plain char is signed.
uint32_t Fnv1a(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

// Tells an absent key from a value of the wrong type. Taking the node as const makes the lookup of
// an absent key yield an undefined node without adding it to the document.
template <class T>
bool ReadKey(const YAML::Node& doc, const char* key, T& out, std::string& error) {
  YAML::Node n = doc[key];
  if (!n) {
    error = fmt::format("{} is missing", key);
    return false;
  }
  try {
    out = n.as<T>();
  } catch (const YAML::Exception&) {
    error = fmt::format("{} is not valid", key);
    return false;
  }
  return true;
}

}  // namespace

bool StackProgress::HasSkin(std::string_view name) const {
  return std::find(unlockedSkins.begin(), unlockedSkins.end(), name) != unlockedSkins.end();
}

std::string EncodeProgress(const StackProgress& p, int version) {
  YAML::Emitter e;
  e << YAML::BeginMap;
  e << YAML::Key << "version" << YAML::Value << version;
  e << YAML::Key << "bestHeight" << YAML::Value << p.bestHeight;
  e << YAML::Key << "bestPoints" << YAML::Value << p.bestPoints;
  e << YAML::Key << "totalRuns" << YAML::Value << p.totalRuns;
  e << YAML::Key << "longestStreak" << YAML::Value << p.longestStreak;
  e << YAML::Key << "unlockedSkins" << YAML::Value << YAML::Flow << p.unlockedSkins;
  e << YAML::Key << "chosenSkin" << YAML::Value << p.chosenSkin;
  e << YAML::EndMap;
  // The leading comment line and the final line end are part of the hashed body; changing either
  // changes the checksum.
  std::string body = "# Gem Stack progress (gemar)\n" + std::string(e.c_str()) + "\n";
  // Padded to eight lower-case digits, because the decoder compares the text, not the number.
  return body + fmt::format("{}{:08x}\n", kChecksumKey, Fnv1a(body));
}

std::string DecodeProgress(std::string_view bytes, StackProgress& out) {
  if (bytes.empty()) return "the file is empty";
  // The checksum line is the last one, complete with its line end.
  if (bytes.back() != '\n') return "the file is cut off (its last line is incomplete)";
  // Starts the search before the final line end, to find where the last line begins. For a lone
  // line end the position wraps to npos, the whole text is searched, and the empty last line is
  // refused.
  size_t last = bytes.rfind('\n', bytes.size() - 2);
  size_t start = last == std::string_view::npos ? 0 : last + 1;
  std::string_view line = bytes.substr(start, bytes.size() - 1 - start);
  if (!line.starts_with(kChecksumKey)) return "the file is cut off (its checksum line is missing)";
  std::string_view body = bytes.substr(0, start);
  if (std::string(line.substr(kChecksumKey.size())) != fmt::format("{:08x}", Fnv1a(body)))
    return "its checksum does not match its contents";

  YAML::Node doc;
  try {
    doc = YAML::Load(std::string(body));
  } catch (const YAML::Exception& e) {
    return fmt::format("it is not readable: {}", e.msg);
  }
  if (!doc.IsMap()) return "it does not hold the save fields";
  int version = 0;
  std::string error;
  if (!ReadKey(doc, "version", version, error)) return error;
  // Tested before the other fields, so a newer layout is reported as newer and not as a missing
  // field.
  if (version > kStackSaveVersion)
    return fmt::format("it is of a newer version ({}; this app reads up to {})", version, kStackSaveVersion);
  if (version < 1) return fmt::format("its version {} is not valid", version);
  // Filled locally and moved out only after the last test, so a failure halfway leaves `out` as it
  // was.
  StackProgress p;
  // The chain stops at the first key that fails, so the error names that one.
  if (!ReadKey(doc, "bestHeight", p.bestHeight, error) || !ReadKey(doc, "bestPoints", p.bestPoints, error) ||
      !ReadKey(doc, "totalRuns", p.totalRuns, error) || !ReadKey(doc, "longestStreak", p.longestStreak, error) ||
      !ReadKey(doc, "unlockedSkins", p.unlockedSkins, error) || !ReadKey(doc, "chosenSkin", p.chosenSkin, error))
    return error;
  if (p.bestHeight < 0 || p.bestPoints < 0 || p.totalRuns < 0 || p.longestStreak < 0)
    return "it holds a negative count";
  out = std::move(p);
  return "";
}

StackProgress LoadProgress(World& world) {
  StackProgress p;
  std::filesystem::path folder = world.device().DataFolder();
  if (folder.empty()) return p;
  std::filesystem::path path = folder / kStackSaveFile;
  std::string bytes;
  bool missing = false;
  std::string reason = ReadWholeFile(path, bytes, missing);
  // Tested before the reason, so a first start is not logged as damage.
  if (missing) return p;
  if (reason.empty()) reason = DecodeProgress(bytes, p);
  if (reason.empty()) return p;
  // Never overwrite what cannot be read: it may be a newer app's progress.
  std::string error;
  // Has to happen before play goes on, since SaveProgress writes under the same file name. A file
  // that failed to read is moved aside too, not only one that failed to decode.
  std::filesystem::path aside = MoveAside(path, "damaged", error);
  if (aside.empty())
    world.log().Format("Gem Stack save {} is not usable ({}) and could not be moved aside ({}); starting fresh",
                       path.string(), reason, error);
  else
    world.log().Format("Gem Stack save {} is not usable ({}); kept as {}; starting fresh", path.string(), reason,
                       aside.string());
  return StackProgress{};
}

bool SaveProgress(World& world, const StackProgress& p) {
  return world.device().SaveData(kStackSaveFile, EncodeProgress(p));
}

}  // namespace gemar
