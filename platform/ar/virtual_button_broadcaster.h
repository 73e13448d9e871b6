// The tracker's stock reaction to virtual buttons: when created it listens to
// every active virtual button under its object. A press writes a log line, gives
// the button its pressed look (`pressedMaterial` on the button's renderer, if it
// has one) and broadcasts "HandleVirtualButtonPressed" over the object and its
// descendants; a release writes a log line, restores the look and, after
// `releaseDelay` seconds, broadcasts "HandleVirtualButtonReleased". A broadcast
// nobody answers is no error. Its reactions are its own code, reached directly,
// never by name: a derived behaviour's operations of the same names are not
// called by them.
#pragma once

#include <map>

#include "platform/ar/virtual_button.h"
#include "platform/render/material.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class VirtualButtonBroadcaster : public Behaviour {
 public:
  VirtualButtonBroadcaster() { pressedMaterial.color = {0, 1, 0, 1}; }

  Material pressedMaterial;  // green unless the scene says otherwise
  float releaseDelay = 0;  // seconds

  static void Bind(TypeBuilder<VirtualButtonBroadcaster>& t);

 protected:
  void Awake() override;

 private:
  void ButtonPressed(VirtualButton& vb);
  void ButtonReleased(VirtualButton& vb);
  Routine BroadcastReleased();
  // The look each button had before its press, to give back on release.
  std::map<const VirtualButton*, Material> normalLook_;
};

}  // namespace gemar
