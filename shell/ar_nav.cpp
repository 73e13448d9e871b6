/*
 * Turns each control of the navigation bar into one call that opens a scene or page, or switches
 * the torch. The navigation methods keep no state and pass this behaviour to the function that
 * does the loading. Bind makes the methods callable by name.
 */
#include "shell/ar_nav.h"

#include "platform/ar/camera_device.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "shell/scene_nav.h"

namespace gemar {

void ARNav::HelpPage() { OpenHelpPage(*this); }
void ARNav::ShopPage() { OpenHomePage(*this); }
// The path is a plain string, so a renamed or moved scene has to be changed here as well.
void ARNav::Homepage() { LoadPath(*this, "Scenes/PartOne/00 - Cover"); }
void ARNav::HomepageMaster() { LoadPath(*this, "Scenes/GlobalHome/00 - Home 1"); }
void ARNav::HomePaint() { LoadPath(*this, "Scenes/Paint/00 - HomePaint"); }
void ARNav::HomeSensations() { LoadPath(*this, "Scenes/GlobalHome/SensationsInstructionsHome"); }
void ARNav::SensationsNav() { LoadPath(*this, "Scenes/GlobalHome/02 - SensationsNav"); }

void ARNav::ToggleTorch() {
  torch = !torch;
  world().cameraDevice().SetFlashTorchMode(torch);
}

// The offset -1 asks for the neighbour before this scene.
void ARNav::LastScene() { LoadNeighbour(*this, -1); }

void ARNav::Bind(TypeBuilder<ARNav>& t) {
  t.Base<Behaviour>()
      .State("torch", &ARNav::torch)
      .Op("HelpPage", &ARNav::HelpPage)
      .Op("ShopPage", &ARNav::ShopPage)
      .Op("Homepage", &ARNav::Homepage)
      .Op("HomepageMaster", &ARNav::HomepageMaster)
      .Op("HomePaint", &ARNav::HomePaint)
      .Op("HomeSensations", &ARNav::HomeSensations)
      .Op("SensationsNav", &ARNav::SensationsNav)
      .Op("ToggleTorch", &ARNav::ToggleTorch)
      .Op("LastScene", &ARNav::LastScene);
}

}  // namespace gemar
