// The camera-permission notice of the AR scenes. ARWarning checks the camera
// permission when its scene starts and, while it is missing, keeps a
// PermissionsRationaleDialog on screen: a full-window notice asking for care
// while using AR, whose tap asks for the permission and for the tracker to
// initialise. Once the permission is granted the notice goes and the tracker runs.
#pragma once

#include <string>

#include "platform/scene/behaviour.h"
#include "platform/scene/game_object.h"

namespace gemar {

class ARWarning : public Behaviour {
 public:
  static void Bind(TypeBuilder<ARWarning>& t);

 protected:
  void Start() override;
  void OnGUI() override;

 private:
  Handle<GameObject> dialog;
};

class PermissionsRationaleDialog : public Behaviour {
 public:
  static constexpr int kDialogWidth = 1200;
  static constexpr int kDialogHeight = 550;
  static constexpr const char* kText =
      "Augmented reality can be very immersive. \n Please be aware of your \n surroundings while using this app. \n "
      "Parental supervision is \n recommended for young children.  \n Have fun!";

  // The window's rectangle on a screen of that size (it may reach past the edges).
  static Vec4 WindowRect(int screenWidth, int screenHeight);
  // Draws the notice's content inside its window.
  void DoMyWindow(int windowID);

  static void Bind(TypeBuilder<PermissionsRationaleDialog>& t);

 protected:
  void OnGUI() override;
};

}  // namespace gemar
