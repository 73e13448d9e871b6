#include "shell/ar_warning.h"

#include "platform/ar/tracker.h"
#include "platform/device/device.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/ui/gui.h"
#include "platform/ui/screen.h"

namespace gemar {

namespace {
bool Granted(World& world) { return world.device().HasUserAuthorizedPermission(kCameraPermission); }

// Whole-number half, rounded down for odd and negative values alike.
int HalfDown(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
}  // namespace

void ARWarning::Start() {
  if (Granted(world())) return;
  GameObject* obj = world().CreateObject("PermissionsRationaleDialog");
  obj->AddComponent<PermissionsRationaleDialog>();
  dialog = obj;
}

void ARWarning::OnGUI() {
  if (!dialog || !Granted(world())) return;
  world().Destroy(dialog.get());
  dialog = nullptr;
  // The notice's tap may have asked the tracker to initialise before the
  // permission was answered (or the permission came from elsewhere): now that
  // it is granted, make sure the tracker runs. A repeated request is harmless.
  world().tracker().RequestInitialise();
}

void ARWarning::Bind(TypeBuilder<ARWarning>& t) { t.Base<Behaviour>().State("dialog", &ARWarning::dialog); }

Vec4 PermissionsRationaleDialog::WindowRect(int screenWidth, int screenHeight) {
  return {static_cast<float>(HalfDown(screenWidth) - kDialogWidth / 2),
          static_cast<float>(HalfDown(screenHeight) - kDialogHeight / 2), static_cast<float>(kDialogWidth),
          static_cast<float>(kDialogHeight)};
}

void PermissionsRationaleDialog::OnGUI() {
  // This stays for every label drawn afterwards in the app.
  Gui::skin().label.fontSize = 48;
  if (Granted(world())) return;
  Gui::ModalWindow(0, WindowRect(Screen::width(), Screen::height()), [this](int id) { DoMyWindow(id); }, "");
}

void PermissionsRationaleDialog::DoMyWindow(int windowID) {
  if (!GuiPass::current()) return;  // drawing outside the pass does nothing
  GuiStyle style = Gui::skin().button;
  style.fontSize = 42;
  Gui::Label({10, 20, 1180, 500}, "");
  if (Gui::Button({0, 0, static_cast<float>(kDialogWidth), static_cast<float>(kDialogHeight)}, kText, style)) {
    world().device().RequestUserPermission(kCameraPermission);
    world().tracker().RequestInitialise();
  }
}

void PermissionsRationaleDialog::Bind(TypeBuilder<PermissionsRationaleDialog>& t) {
  t.Base<Behaviour>().Op("DoMyWindow", &PermissionsRationaleDialog::DoMyWindow);
}

}  // namespace gemar
