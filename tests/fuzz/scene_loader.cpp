// The scene loader on any bytes: load them as a scene file of the app's
// registry, then play a few frames of whatever loaded.
#include "app/lib/registry.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gemar;
  std::string file = fuzz::WriteInput("Fuzz.yaml", data, size);
  WorldOptions o;
  o.scenesDir = std::string(GEMAR_SOURCE_DIR) + "/scenes";
  o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
  o.dataFolder = std::filesystem::path(file).parent_path().string();
  World world(AppRegistry(), o);
  if (world.scenes().LoadFileNow(file))
    for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);
  return 0;
}
