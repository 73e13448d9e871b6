/*
 * Adds the shell's behaviour types to the registry, each under a string equal to its class name.
 * The strings are separate from the classes, so renaming a class leaves its registered name as it
 * was. A new shell behaviour needs its own line here.
 */
#include "shell/register.h"

#include "platform/reflect/bind.h"
#include "shell/ar_nav.h"
#include "shell/ar_warning.h"
#include "shell/audio_manager.h"
#include "shell/home_master_script.h"
#include "shell/level_selection.h"
#include "shell/nav_paths.h"
#include "shell/next_back_controls.h"
#include "shell/pong_nav.h"

namespace gemar {

void RegisterShell(TypeRegistry& registry) {
  registry.Add<HomeMasterScript>("HomeMasterScript");
  registry.Add<ARNav>("ARNav");
  registry.Add<PongNav>("PongNav");
  registry.Add<NavPaths>("NavPaths");
  registry.Add<LoadNextSceneScript>("LoadNextSceneScript");
  registry.Add<LoadLastScene>("LoadLastScene");
  registry.Add<LevelChanger>("LevelChanger");
  registry.Add<LevelSelection>("LevelSelection");
  registry.Add<ARWarning>("ARWarning");
  registry.Add<PermissionsRationaleDialog>("PermissionsRationaleDialog");
  registry.Add<AudioManager>("AudioManager");
}

}  // namespace gemar
