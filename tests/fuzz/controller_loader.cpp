// The controller loader on any bytes; a controller that loads is then driven
// on an animator for a few frames, with its parameters and states poked.
#include "app/lib/registry.h"
#include "platform/anim/animator.h"
#include "platform/run/world.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace gemar;
  std::string error;
  auto controller = AnimatorController::Parse(fuzz::Text(data, size), "controllers/fuzz.yaml", error);
  if (!controller) return 0;
  WorldOptions o;
  o.assetsDir = std::string(GEMAR_SOURCE_DIR) + "/assets";
  o.dataFolder = std::filesystem::temp_directory_path().string();
  World world(AppRegistry(), o);
  GameObject* obj = world.CreateObject("Fuzzed", nullptr);
  auto* animator = obj->AddComponent<Animator>();
  animator->controller = controller;
  for (int i = 0; i < 4; ++i) {
    world.Frame(i == 2 ? 5.0f : 1.0f / 60.0f);  // one long frame crosses many rounds
    for (auto& p : controller->parameters) animator->SetTrigger(p.name);
  }
  for (auto& layer : controller->layers)
    for (auto& state : layer.states) animator->Play(state.name);
  world.Frame(1.0f / 60.0f);
  return 0;
}
