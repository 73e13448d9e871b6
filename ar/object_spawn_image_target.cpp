#include "ar/object_spawn_image_target.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

void ObjectSpawnImageTarget::OnMarkerFound() {
  MarkerEventHandler::OnMarkerFound();
  if (spawned) return;
  // An unset template is a scene error (reported by `gemar check`): nothing
  // is spawned.
  if (GameObject* model = objectTemplate.get())
    world().Instantiate(*model, model->transform().position(), model->transform().rotation());
  spawned = true;
}

void ObjectSpawnImageTarget::Bind(TypeBuilder<ObjectSpawnImageTarget>& t) {
  t.Base<MarkerEventHandler>()
      .Required("objectTemplate", &ObjectSpawnImageTarget::objectTemplate)
      .State("spawned", &ObjectSpawnImageTarget::spawned);
}

}  // namespace gemar
