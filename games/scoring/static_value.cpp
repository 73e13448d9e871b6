/*
 * Writes the process-wide spawn count into a text widget when the result scene starts; in other
 * scenes Start returns at once.
 */
#include "games/scoring/static_value.h"

#include <fmt/format.h>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

int StaticValue::electrictySpawned = 0;

void StaticValue::Start() {
  if (world().scenes().GetActiveScene().name != kResultScene) return;
  GameObject* holder = world().FindByName(kTextObject);
  // Left null both when the object is not found and when it has no Text, so one log line below
  // covers the two cases.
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
