#include "games/scoring/static_value.h"

#include <fmt/format.h>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

int StaticValue::electrictySpawned = 0;

namespace {

// The first active object of that name anywhere in the scene.
GameObject* FindByName(const World& world, const std::string& name) {
  for (auto& obj : world.objects())
    if (obj->live() && obj->activeInHierarchy() && obj->name == name) return obj.get();
  return nullptr;
}

}  // namespace

void StaticValue::Start() {
  if (world().scenes().GetActiveScene().name != kResultScene) return;
  GameObject* holder = FindByName(world(), kTextObject);
  final = holder ? holder->GetComponent<Text>() : nullptr;
  if (Text* t = final.get()) {
    t->text = fmt::format("{}", electrictySpawned);
  } else {
    world().log().Format("StaticValue on \"{}\": no active object \"{}\" with a Text in \"{}\"", gameObject().Path(),
                         kTextObject, kResultScene);
  }
}

void StaticValue::Bind(TypeBuilder<StaticValue>& t) { t.Base<Behaviour>().State("final", &StaticValue::final); }

}  // namespace gemar
