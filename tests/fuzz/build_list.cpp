// The build list reader on any bytes (scenes/build.yaml of a scenes folder).
#include "app/lib/registry.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gemar;
  std::string file = fuzz::WriteInput("build.yaml", data, size);
  WorldOptions o;
  // The scenes folder is the one the input was just written to, so the reader picks up these bytes
  // as its build.yaml.
  o.scenesDir = std::filesystem::path(file).parent_path().string();
  o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
  o.dataFolder = o.scenesDir;
  World world(AppRegistry(), o);
  std::string error;
  // Entry 0 is loaded only from a list that was read without error.
  if (world.scenes().ReadBuildList(error)) world.scenes().LoadNow(0);
  return 0;
}
