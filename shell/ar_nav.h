// The navigation bar of the AR screens: links to the home hub, the story cover,
// the painting home, the Sensations screens and the maker's web pages, a
// previous-scene control and the camera torch switch.
#pragma once

#include "platform/scene/behaviour.h"

namespace gemar {

class ARNav : public Behaviour {
 public:
  void HelpPage();
  void ShopPage();
  void Homepage();
  void HomepageMaster();
  void HomePaint();
  void HomeSensations();
  void SensationsNav();
  // Asks for the torch on, then off, and so on; the camera's answer is not
  // checked, so `torch` follows the presses even when the device refuses.
  void ToggleTorch();
  void LastScene();

  static void Bind(TypeBuilder<ARNav>& t);

 private:
  bool torch = false;  // each scene gets a new bar, so every scene starts with the torch asked off
};

}  // namespace gemar
