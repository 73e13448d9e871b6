// Shared by the water-game tests: a test world on the app's scenes with the
// process-wide values back at program start, and short ways to build the
// pieces in code: a thing to touch (tagged or carrying a FireObject), a main
// camera, a gem marker with its collider.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "games/water/incoming_objects.h"
#include "platform/ar/image_target.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "tests/scoring/scoring_world.h"
#include "tests/support/test_world.h"

namespace gemar::testing {

class WaterWorld : public TestWorld {
 public:
  WaterWorld() { ResetProcessWideValues(); }
  ~WaterWorld() { ResetProcessWideValues(); }

  // Something that touches: a sphere collider on an object, tagged as asked.
  Collider& Toucher(const std::string& name, const std::string& tag = "Untagged") {
    GameObject* o = Make(name);
    o->tag = tag;
    // Far from everything, so that only the test's own calls touch with it.
    o->transform().SetPosition({1000 + 10.0f * static_cast<float>(touchers_++), 1000, 1000});
    return *Add<SphereCollider>(o);
  }
  Collider& Orb(int value) {
    Collider& c = Toucher("Orb");
    Add<FireObject>(&c.gameObject())->value = value;
    return c;
  }
  Camera* MainCamera() {
    GameObject* o = Make("Camera");
    o->tag = "MainCamera";
    return Add<Camera>(o);
  }
  GameObject* Template(const std::string& name) const {
    for (auto& t : world.templates())
      if (t->name == name) return t.get();
    return nullptr;
  }
  int touchers_ = 0;
  int LiveNamed(const std::string& name) const {
    int n = 0;
    for (auto& o : world.objects()) n += o->live() && o->alive() && o->name == name;
    return n;
  }
};

}  // namespace gemar::testing
