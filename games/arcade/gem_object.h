// The mark of a gem object of the ski run: no fields and nothing to do; scenes
// put it on the gem templates so that gems can be told apart by their parts.
#pragma once

#include "platform/reflect/bind.h"
#include "platform/scene/behaviour.h"

namespace gemar {

class GemObject : public Behaviour {
 public:
  static void Bind(TypeBuilder<GemObject>& t) { t.Base<Behaviour>(); }
};

}  // namespace gemar
