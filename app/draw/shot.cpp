/*
 * Plays a scenario to a moment, draws the world as it stands there without a window, and turns the
 * result into PNG files and an exit status. ShotCommand takes the moments one by one, and each
 * TakeShot plays from the start again. The drawing happens inside the run's atStop callback, where
 * the world is handed over. Errors and warnings share one string: whether a picture came back
 * tells which of them it holds.
 */
#include "app/draw/shot.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <sstream>

#include "app/draw/frame_drawer.h"
#include "app/draw/offscreen.h"
#include "app/lib/runner.h"
#include "app/lib/scenario.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// At this limit an RGBA picture takes 8192 × 8192 × 4 bytes, 256 MiB.
constexpr int kMaxSide = 8192;

// A scene drawn without a scenario: started as `start:` takes it, the gem put
// in view (where the README's pictures hold it) a moment in when `tracked`.
Scenario SceneScenario(const std::string& scene, bool tracked) {
  Scenario s;
  s.file = "--scene " + scene;
  // Only a text made wholly of digits is an index: "12" is scene 12, while "-1" and "Level2" are
  // names. The empty text is ruled out by hand because all_of is true for it.
  bool digits = !scene.empty() && std::all_of(scene.begin(), scene.end(), [](char c) { return c >= '0' && c <= '9'; });
  s.header.startByIndex = digits;
  if (digits) s.header.startIndex = std::atoi(scene.c_str());
  else s.header.startName = scene;
  if (tracked) {
    s.steps.push_back({0, FramesStep{2}});
    MarkerReport gem{"", TrackingStatus::Tracked, true, {0, -0.06f, 0.3f}, {-50, 0, 0}};
    s.steps.push_back({0, MarkerStep{gem}});
  }
  return s;
}

}  // namespace

// On failure `width` may already have been overwritten, so callers should use the sizes only after
// true.
bool ParseShotSize(const std::string& text, int& width, int& height, std::string& error) {
  size_t x = text.find_first_of("xX");
  auto number = [](std::string_view s, int& out) {
    // The number must reach the end of its part, so "540x960px" and "1x2x3" are refused. A minus
    // sign does parse, and the range check below catches it.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
  };
  std::string_view all(text);
  if (x == std::string::npos || !number(all.substr(0, x), width) || !number(all.substr(x + 1), height)) {
    error = "--size: \"" + text + "\" is not WIDTHxHEIGHT in pixels (e.g. 540x960)";
    return false;
  }
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    error = "--size: " + text + " is out of range (1 to " + std::to_string(kMaxSide) + " pixels a side)";
    return false;
  }
  return true;
}

std::optional<Picture> DrawOffscreen(World& world, int width, int height, int samples, const std::string& assetsDir,
                                     std::string& error, std::string* warnings) {
  // The GL context has to exist before the target and the drawer make their objects.
  if (!OffscreenContext::Shared(error)) return std::nullopt;
  // Multisampled as the player draws: the drawer's own samples for the 3D part, resolved before the canvas.
  OffscreenTarget target(width, height, 0);
  if (!target.error().empty()) {
    error = target.error();
    return std::nullopt;
  }
  target.Bind();
  FrameDrawer drawer(DrawOptions{.assetsDir = assetsDir, .fontPath = "", .samples = samples});
  drawer.Draw(world, 0, 0, width, height);
  if (warnings) *warnings = drawer.problem();
  return target.Read();
}

std::optional<Picture> TakeShot(const ShotOptions& o, int& status, std::string& error) {
  // Set first so that every early return below means failure; it changes only once there is a
  // picture.
  status = 2;
  // NaN compares false with everything and would pass the second test, hence isfinite.
  if (!std::isfinite(o.at) || o.at < 0) {
    error = "--at: the moment must be 0 or more seconds of game time";
    return std::nullopt;
  }
  // 0 is let through: it means the size of the scenario's own screen, known only once the world
  // exists.
  if (o.width < 0 || o.height < 0 || o.width > kMaxSide || o.height > kMaxSide) {
    error = "the picture's size is out of range (1 to " + std::to_string(kMaxSide) + " pixels a side)";
    return std::nullopt;
  }
  // Asked before the run, so a machine without offscreen drawing fails at once and not after
  // playing up to the moment.
  if (!OffscreenContext::Shared(error)) return std::nullopt;

  std::optional<Picture> picture;
  std::string warnings;
  std::ostringstream trace, messages;
  RunOptions run;
  run.stopAt = o.at;
  run.saveFolder = o.saveFolder;
  // Captures locals by reference, so it is valid only during the run below. If it is not called,
  // or drawing fails, `picture` stays empty.
  run.atStop = [&](World& world) {
    int w = o.width > 0 ? o.width : world.options().screenWidth;
    int h = o.height > 0 ? o.height : world.options().screenHeight;
    picture = DrawOffscreen(world, w, h, o.samples, o.assetsDir, error, &warnings);
  };
  // A scene wins over a scenario when both are given.
  int runStatus = o.scene.empty() ? RunScenarioFile(o.scenario, run, trace, messages)
                                  : RunScenario(SceneScenario(o.scene, o.tracked), run, trace, messages);
  if (!picture) {
    // An error set by the drawing is kept as it is; the run's output is searched only when there
    // is none.
    if (error.empty()) {
      // The failed expectations say why the run ended early (a start scene that did not load).
      std::istringstream lines(trace.str());
      // When the start scene did not load, the log says why (as `gemar run` prints it).
      for (std::string line; std::getline(lines, line);)
        if (line.find(" expect ") != std::string::npos || line.find(" log ") != std::string::npos) error += line + "\n";
      error += messages.str();
      if (error.empty())
        error = (o.scene.empty() ? o.scenario : o.scene) + ": the run stopped before " + fmt::format("{}", o.at) + " s";
      while (!error.empty() && error.back() == '\n') error.pop_back();
    }
    return std::nullopt;
  }
  // A failed expectation on the way is worth knowing, but the picture stands.
  status = runStatus == 0 ? 0 : 1;
  error = warnings.empty() ? "" : "warning: " + warnings + "\n";
  error += messages.str();  // failed expectations, and a note when the steps ended before the moment
  return picture;
}

std::string ShotFileFor(const std::string& out, double at) {
  // fmt writes the shortest text that reads back as the same double, so different moments get
  // different names.
  std::string moment = fmt::format("{}", at);
  // Only the first mark is replaced, and 4 is its length: "out/{at}.png" at 1.5 gives
  // "out/1.5.png".
  if (size_t mark = out.find("{at}"); mark != std::string::npos) return out.substr(0, mark) + moment + out.substr(mark + 4);
  size_t dot = out.rfind('.');
  size_t slash = out.rfind('/');
  // A dot before the last slash belongs to a folder: "a.b/shot" at 1.5 becomes "a.b/shot-1.5", not
  // "a-1.5.b/shot".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return out + "-" + moment;
  return out.substr(0, dot) + "-" + moment + out.substr(dot);
}

// Stops with 2 at the first picture that cannot be made or written, leaving the earlier files in
// place. Otherwise the highest status counts: 0, 1, 0 gives 1.
int ShotCommand(const ShotOptions& options, std::ostream& err) {
  std::vector<double> moments = options.moments.empty() ? std::vector<double>{options.at} : options.moments;
  int worst = 0;
  for (double at : moments) {
    ShotOptions one = options;
    one.at = at;
    // A list of one moment still writes to `out` unchanged.
    if (moments.size() > 1) one.out = ShotFileFor(options.out, at);
    int status = 2;
    std::string error;
    std::optional<Picture> picture = TakeShot(one, status, error);
    if (!picture) {
      err << "gemar shot: " << error << "\n";
      return 2;
    }
    if (!error.empty()) err << error;
    if (!WritePng(one.out, *picture, error)) {
      err << "gemar shot: " << error << "\n";
      return 2;
    }
    worst = std::max(worst, status);
  }
  return worst;
}

}  // namespace gemar
