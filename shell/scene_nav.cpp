/*
 * Reduces navigation to calls on the scene manager and the device, both reached through the world
 * of the component that asks. LoadNeighbour adds its offset to the active scene's index without a
 * range test, and CheckNeighbour does the same sum beforehand, when scenes are checked.
 */
#include "shell/scene_nav.h"

#include <fmt/format.h>

#include "platform/device/device.h"
#include "platform/reflect/type_info.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

void LoadPath(const Component& from, std::string_view pathOrName) { from.world().scenes().LoadScene(pathOrName); }

void LoadPathInBackground(const Component& from, std::string_view pathOrName) {
  from.world().scenes().LoadSceneAsync(pathOrName);
}

void LoadBuildIndex(const Component& from, int buildIndex) { from.world().scenes().LoadScene(buildIndex); }

void LoadNeighbour(const Component& from, int offset) {
  LoadBuildIndex(from, from.world().scenes().GetActiveScene().buildIndex + offset);
}

void OpenHomePage(const Component& from) {
  Device& device = from.world().device();
  device.OpenURL(device.homePage());
}

void OpenHelpPage(const Component& from) {
  Device& device = from.world().device();
  device.OpenURL(device.helpPage());
}

void CheckNeighbour(const Component& at, CheckContext& ctx, std::string_view control, int offset) {
  int index = ctx.BuildIndex();
  if (index < 0) return;  // a scene outside the build list has no neighbours to compare
  int target = index + offset;
  // In a list of 5, index 3 with +1 gives 4 and passes; index 4 with +1 gives 5, and index 0 with
  // -1 gives -1, and both are reported.
  if (target >= 0 && target < ctx.BuildCount()) return;
  ctx.Problem(at, fmt::format("{}: build-list neighbour at index {} cannot be reached (this scene is index {} of a "
                              "list of {})",
                              control, target, index, ctx.BuildCount()));
}

}  // namespace gemar
