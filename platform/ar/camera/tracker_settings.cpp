/*
 * Overlays a YAML map of settings onto the caller's TrackerSettings. The keys are written to a
 * working copy through a table of setters, the finished copy is checked as a whole, and only then
 * is it stored in `out`, so a failed load leaves the caller's settings as they were.
 */
#include "platform/ar/camera/tracker_settings.h"

#include <yaml-cpp/yaml.h>

#include <functional>
#include <map>

#include "platform/scene/yaml_text.h"

namespace gemar {

bool LoadTrackerSettings(const std::string& file, TrackerSettings& out, std::string& error) {
  YAML::Node doc;
  try {
    doc = LoadYamlFile(file);
  } catch (const YAML::Exception& e) {
    error = file + ": cannot read the tracker settings: " + e.msg;
    return false;
  }
  // An empty document means no overrides: it succeeds with `out` untouched.
  if (doc.IsNull()) return true;
  if (!doc.IsMap()) {
    error = file + ": expected a map of setting: value";
    return false;
  }
  // Starts from the caller's values rather than the defaults, so a key the file leaves out keeps
  // what the caller had.
  TrackerSettings s = out;
  using Setter = std::function<void(const YAML::Node&)>;
  // The setter converts to the type of the field it is bound to and throws when the text does not
  // fit. It holds a reference into `s`, so the table must not outlive `s`.
  auto num = [](auto& field) { return Setter([&field](const YAML::Node& n) { field = n.as<std::decay_t<decltype(field)>>(); }); };
  const std::map<std::string, Setter> keys = {
      {"frameFeatures", num(s.frameFeatures)},         {"matchRatio", num(s.matchRatio)},
      {"ransacPixels", num(s.ransacPixels)},           {"minDetectInliers", num(s.minDetectInliers)},
      {"redetectInterval", num(s.redetectInterval)},   {"minTrackedInliers", num(s.minTrackedInliers)},
      {"minLimitedInliers", num(s.minLimitedInliers)}, {"minInlierSpread", num(s.minInlierSpread)}, {"limitedHoldSeconds", num(s.limitedHoldSeconds)},
      {"darkLevel", num(s.darkLevel)},                 {"blurLevel", num(s.blurLevel)},
      {"extendedTracking", num(s.extendedTracking)},   {"extendedSeconds", num(s.extendedSeconds)},
      {"backgroundPoints", num(s.backgroundPoints)},   {"smoothing", num(s.smoothing)},
      {"positionMinCutoff", num(s.positionMinCutoff)}, {"positionBeta", num(s.positionBeta)},
      {"rotationMinCutoff", num(s.rotationMinCutoff)}, {"rotationBeta", num(s.rotationBeta)},
      {"derivativeCutoff", num(s.derivativeCutoff)},   {"buttonPressAt", num(s.buttonPressAt)},
      {"buttonReleaseAt", num(s.buttonReleaseAt)},     {"buttonColourDistance", num(s.buttonColourDistance)},
      {"fieldOfView", num(s.fieldOfView)},
  };
  for (auto kv : doc) {
    // A key that is a list or a map becomes "", matches no entry and is refused as unknown.
    std::string key = kv.first.IsScalar() ? kv.first.Scalar() : "";
    auto it = keys.find(key);
    if (it == keys.end()) {
      error = file + ": unknown tracker setting \"" + key + "\"";
      return false;
    }
    try {
      it->second(kv.second);
    } catch (const YAML::Exception&) {
      // yaml-cpp counts lines from 0, hence the + 1.
      error = file + ":" + std::to_string(kv.second.Mark().line + 1) + ": " + key + ": not a valid value";
      return false;
    }
  }
  // Runs on the merged values after the last key, so the order of keys does not matter. A file
  // that sets only minLimitedInliers to 25 over the default minTrackedInliers of 20 is refused.
  if (s.minLimitedInliers < 4 || s.minTrackedInliers < s.minLimitedInliers || s.frameFeatures < 50 ||
      s.redetectInterval < 1 || s.buttonReleaseAt > s.buttonPressAt || s.fieldOfView <= 1 || s.fieldOfView >= 179) {
    error = file + ": inconsistent tracker settings (minLimitedInliers >= 4, minTrackedInliers >= minLimitedInliers, "
                   "frameFeatures >= 50, redetectInterval >= 1, buttonReleaseAt <= buttonPressAt, fieldOfView 1-179)";
    return false;
  }
  out = s;
  return true;
}

}  // namespace gemar
