/*
 * Reads a YAML file into a set of drawing values and darkens colours for presses. LoadStyle parses
 * the file and hands the root to ReadStyle, which matches keys to small reader functions through
 * ReadStyleMap, with a nested map per section. The readers check type and range and throw
 * StyleError with the offending node's line. LoadStyle catches that and the YAML library's own
 * exceptions, and turns either into one message.
 */
#include "platform/ui/style.h"

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

namespace gemar {

Color UiStyle::Press(Color c, float amount) const {
  // With darken 0.2 and amount 0.5, k is 0.9, so red, green and blue keep nine tenths; alpha stays
  // as it is.
  float k = 1 - pressed.darken * math::Clamp01(amount);
  return {c.r * k, c.g * k, c.b * k, c.a};
}

namespace {

// A problem at a node of the file, thrown to the one place that reports it.
struct StyleError : std::runtime_error {
  int line;
  // yaml-cpp counts lines from 0, the message from 1.
  StyleError(const YAML::Node& at, const std::string& what) : std::runtime_error(what), line(at.Mark().line + 1) {}
};

float StyleNumber(const YAML::Node& n, float low, float high) {
  float v = 0;
  try {
    v = n.as<float>();
  } catch (const YAML::Exception&) {
    throw StyleError(n, "expected a number");
  }
  // Written as a negated test so that NaN, which YAML can spell, fails it too.
  if (!(v >= low && v <= high)) throw StyleError(n, "expected a number from " + std::to_string(low) + " to " + std::to_string(high));
  return v;
}

template <int N>
glm::vec<N, float> StyleFloats(const YAML::Node& n, const char* what) {
  if (!n.IsSequence() || n.size() != N) throw StyleError(n, std::string("expected ") + what);
  glm::vec<N, float> v;
  for (int i = 0; i < N; ++i) v[i] = StyleNumber(n[static_cast<size_t>(i)], -1e4f, 1e4f);
  return v;
}

Color StyleColor(const YAML::Node& n) {
  // StyleFloats lets through up to 10000 either way, so the narrower colour range is checked after
  // it.
  Color c = StyleFloats<4>(n, "a colour [r, g, b, a]");
  for (int i = 0; i < 4; ++i)
    if (c[i] < 0 || c[i] > 1) throw StyleError(n, "colour parts run from 0 to 1");
  return c;
}

std::string StyleFamily(const YAML::Node& n) {
  if (!n.IsScalar() || n.Scalar().empty()) throw StyleError(n, "expected a font family name");
  return n.Scalar();
}

using StyleReaders = std::map<std::string, std::function<void(const YAML::Node&)>>;

// Reads each key of a map with its reader; an unknown key is an error naming the known ones.
void ReadStyleMap(const YAML::Node& n, const char* section, const StyleReaders& readers) {
  if (!n.IsMap()) throw StyleError(n, std::string("expected a map of ") + section);
  for (auto kv : n) {
    // A key that is not plain text gives the fallback instead of a YAML exception, and is then
    // reported as unknown.
    std::string key = kv.first.as<std::string>("");
    auto it = readers.find(key);
    if (it == readers.end()) {
      std::string known;
      for (auto& [name, read] : readers) known += (known.empty() ? "" : ", ") + name;
      throw StyleError(kv.first, std::string("unknown ") + section + " key \"" + key + "\" (known: " + known + ")");
    }
    it->second(kv.second);
  }
}

void ReadStyle(const YAML::Node& root, UiStyle& s) {
  // Keys left out of the file keep the value s came with, so a file may name just what it changes.
  ReadStyleMap(root, "style", {
      {"palette", [&](const YAML::Node& n) {
         ReadStyleMap(n, "palette", {{"outlineDark", [&](const YAML::Node& v) { s.palette.outlineDark = StyleColor(v); }},
                                {"outlineLight", [&](const YAML::Node& v) { s.palette.outlineLight = StyleColor(v); }},
                                {"track", [&](const YAML::Node& v) { s.palette.track = StyleColor(v); }}});
       }},
      {"cornerRadius", [&](const YAML::Node& n) { s.cornerRadius = StyleNumber(n, 0, 1000); }},
      {"shadow", [&](const YAML::Node& n) {
         ReadStyleMap(n, "shadow", {{"offset", [&](const YAML::Node& v) { s.shadow.offset = StyleFloats<2>(v, "an offset [x, y]"); }},
                               {"blur", [&](const YAML::Node& v) { s.shadow.blur = StyleNumber(v, 0, 200); }},
                               {"color", [&](const YAML::Node& v) { s.shadow.color = StyleColor(v); }}});
       }},
      {"fonts", [&](const YAML::Node& n) {
         // titleSize is cut to a whole number after the range check: 48.9 becomes 48.
         ReadStyleMap(n, "fonts", {{"title", [&](const YAML::Node& v) { s.fonts.title = StyleFamily(v); }},
                              {"body", [&](const YAML::Node& v) { s.fonts.body = StyleFamily(v); }},
                              {"fallback", [&](const YAML::Node& v) { s.fonts.fallback = StyleFamily(v); }},
                              {"titleSize", [&](const YAML::Node& v) { s.fonts.titleSize = static_cast<int>(StyleNumber(v, 1, 1000)); }}});
       }},
      {"pressed", [&](const YAML::Node& n) {
         ReadStyleMap(n, "pressed", {{"darken", [&](const YAML::Node& v) { s.pressed.darken = StyleNumber(v, 0, 1); }},
                                {"scale", [&](const YAML::Node& v) { s.pressed.scale = StyleNumber(v, 0.5f, 1.5f); }},
                                {"duration", [&](const YAML::Node& v) { s.pressed.duration = StyleNumber(v, 0, 5); }}});
       }},
      {"disabled", [&](const YAML::Node& n) { s.disabled = StyleColor(n); }},
      {"outlineWidth", [&](const YAML::Node& n) { s.outlineWidth = StyleNumber(n, 0, 50); }},
  });
}

}  // namespace

bool LoadStyle(const std::string& path, UiStyle& style, std::string& error) {
  // Reset first, so the early returns below leave the defaults and nothing from the caller's
  // earlier style.
  style = UiStyle{};
  std::error_code ec;
  // With ec given, a failed check does not throw; it counts as a missing file.
  if (!std::filesystem::exists(path, ec)) return true;
  // Filled apart from style, so an error halfway leaves no mix of file and default values.
  UiStyle read;
  try {
    YAML::Node root = YAML::LoadFile(path);
    // An empty file parses to a null node, which ReadStyleMap would reject as not a map.
    if (!root.IsNull()) ReadStyle(root, read);
  } catch (const StyleError& e) {
    error = path + ":" + std::to_string(e.line) + ": " + e.what() + " (the built-in style is used)";
    return false;
  } catch (const YAML::Exception& e) {
    // Uses msg rather than what(), which already has the position in its text.
    error = path + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg + " (the built-in style is used)";
    return false;
  }
  style = read;
  return true;
}

}  // namespace gemar
