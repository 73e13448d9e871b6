/*
 * Turns the scene argument into a build index. A digits-only argument counts as an index and is
 * never tried as a name.
 */
#include "app/player/scene_arg.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "platform/scene/scene_manager.h"

namespace gemar {

int ResolveStartScene(const SceneManager& scenes, const std::string& arg, std::string& error) {
  int count = scenes.sceneCountInBuildSettings();
  bool digits = !arg.empty() && std::all_of(arg.begin(), arg.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits) {
    int index = -1;
    auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), index);
    // A number too large for int sets ec, so it ends in the same error as an index past the list.
    if (ec == std::errc() && index < count) return index;
    error = fmt::format("no scene at build index {} (the build list holds {}; gemar scenes lists them)", arg, count);
    return -1;
  }
  int index = scenes.IndexOf(arg);
  if (index >= 0) return index;
  error = fmt::format("\"{}\" is not a scene of the build list (gemar scenes lists them)", arg);
  return -1;
}

}  // namespace gemar
