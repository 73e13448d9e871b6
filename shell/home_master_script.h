// The hub handlers: one behaviour holds every button handler of the home hub
// and the section screens (Stories, Sensations, Games, Requests); each screen
// binds the handlers it shows. Every handler loads one scene or opens a web
// page: the handlers are rows of one table (home_master_script.cpp).
#pragma once

#include "platform/scene/behaviour.h"

namespace gemar {

class HomeMasterScript : public Behaviour {
 public:
  static void Bind(TypeBuilder<HomeMasterScript>& t);
};

}  // namespace gemar
