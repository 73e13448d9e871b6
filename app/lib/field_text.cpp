#include "app/lib/field_text.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace gemar {

namespace {

bool AsNumber(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (b != e && *b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e && b != e && std::isfinite(out);
}

std::string NumberText(const std::string& s) {
  double d = 0;
  if (!AsNumber(s, d)) return s;
  if (s.find_first_of(".eE") == std::string::npos) return s == "-0" ? "0" : s;
  // The engine's fields are floats written with all their digits
  // ("0.100000001"); the shortest text that reads back as the same float
  // is what a person wrote in the scene.
  if (std::fabs(d) < std::numeric_limits<float>::max()) return fmt::format("{}", static_cast<float>(d) + 0.0f);
  return fmt::format("{}", d);
}

}  // namespace

std::string FieldText(const YAML::Node& n) {
  if (!n.IsDefined() || n.IsNull()) return "null";
  if (n.IsScalar()) return NumberText(n.Scalar());
  std::string out;
  if (n.IsSequence()) {
    for (auto item : n) out += (out.empty() ? "" : ", ") + FieldText(item);
    return "[" + out + "]";
  }
  for (auto kv : n) out += (out.empty() ? "" : ", ") + FieldText(kv.first) + ": " + FieldText(kv.second);
  return "{" + out + "}";
}

// Adding zero turns -0 into 0, so a pose that rounds to zero reads the same
// whichever way the arithmetic went.
std::string VecText(Vec3 v) { return fmt::format("[{}, {}, {}]", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f); }

bool FieldEquals(const YAML::Node& expected, const YAML::Node& found, double within) {
  bool expectedNull = !expected.IsDefined() || expected.IsNull();
  bool foundNull = !found.IsDefined() || found.IsNull();
  if (expectedNull || foundNull) return expectedNull == foundNull;
  if (expected.IsSequence() || found.IsSequence()) {
    if (!expected.IsSequence() || !found.IsSequence() || expected.size() != found.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i)
      if (!FieldEquals(expected[i], found[i], within)) return false;
    return true;
  }
  if (expected.IsMap() || found.IsMap()) {
    if (!expected.IsMap() || !found.IsMap() || expected.size() != found.size()) return false;
    for (auto kv : expected) {
      if (!kv.first.IsScalar()) return false;
      YAML::Node other = found[kv.first.Scalar()];
      if (!other || !FieldEquals(kv.second, other, within)) return false;
    }
    return true;
  }
  double a = 0, b = 0;
  if (AsNumber(expected.Scalar(), a) && AsNumber(found.Scalar(), b)) return std::fabs(a - b) <= within;
  return expected.Scalar() == found.Scalar();
}

}  // namespace gemar
