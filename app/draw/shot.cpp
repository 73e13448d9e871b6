#include "app/draw/shot.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app/draw/frame_drawer.h"
#include "app/draw/offscreen.h"
#include "app/lib/runner.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

constexpr int kMaxSide = 8192;

}  // namespace

bool ParseShotSize(const std::string& text, int& width, int& height, std::string& error) {
  size_t x = text.find_first_of("xX");
  auto number = [](std::string_view s, int& out) {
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
  if (!OffscreenContext::Shared(error)) return std::nullopt;
  OffscreenTarget target(width, height, samples);
  if (!target.error().empty()) {
    error = target.error();
    return std::nullopt;
  }
  target.Bind();
  FrameDrawer drawer(DrawOptions{assetsDir, ""});
  drawer.Draw(world, 0, 0, width, height);
  if (warnings) *warnings = drawer.problem();
  return target.Read();
}

std::optional<Picture> TakeShot(const ShotOptions& o, int& status, std::string& error) {
  status = 2;
  if (!std::isfinite(o.at) || o.at < 0) {
    error = "--at: the moment must be 0 or more seconds of game time";
    return std::nullopt;
  }
  if (o.width < 0 || o.height < 0 || o.width > kMaxSide || o.height > kMaxSide) {
    error = "the picture's size is out of range (1 to " + std::to_string(kMaxSide) + " pixels a side)";
    return std::nullopt;
  }
  if (!OffscreenContext::Shared(error)) return std::nullopt;

  std::optional<Picture> picture;
  std::string warnings;
  std::ostringstream trace, messages;
  RunOptions run;
  run.stopAt = o.at;
  run.saveFolder = o.saveFolder;
  run.atStop = [&](World& world) {
    int w = o.width > 0 ? o.width : world.options().screenWidth;
    int h = o.height > 0 ? o.height : world.options().screenHeight;
    picture = DrawOffscreen(world, w, h, o.samples, o.assetsDir, error, &warnings);
  };
  int runStatus = RunScenarioFile(o.scenario, run, trace, messages);
  if (!picture) {
    if (error.empty()) {
      // The failed expectations say why the run ended early (a start scene that did not load).
      std::istringstream lines(trace.str());
      for (std::string line; std::getline(lines, line);)
        if (line.find(" expect ") != std::string::npos) error += line + "\n";
      error += messages.str();
      if (error.empty()) error = o.scenario + ": the scenario stopped before " + std::to_string(o.at) + " s";
      while (!error.empty() && error.back() == '\n') error.pop_back();
    }
    return std::nullopt;
  }
  // A failed expectation on the way is worth knowing, but the picture stands.
  status = runStatus == 0 ? 0 : 1;
  error = warnings.empty() ? "" : "warning: " + warnings + "\n";
  if (runStatus != 0) error += messages.str();
  return picture;
}

int ShotCommand(const ShotOptions& options, std::ostream& err) {
  int status = 2;
  std::string error;
  std::optional<Picture> picture = TakeShot(options, status, error);
  if (!picture) {
    err << "gemar shot: " << error << "\n";
    return 2;
  }
  if (!error.empty()) err << error;
  if (!WritePng(options.out, *picture, error)) {
    err << "gemar shot: " << error << "\n";
    return 2;
  }
  return status;
}

}  // namespace gemar
