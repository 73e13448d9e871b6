/*
 * Feeds a light's position and direction to the Earth's material every frame, and holds another
 * object's rotation fixed. The light is looked up once by name in Start; if none was found, Update
 * does nothing.
 */
#include "solar/night_side.h"

#include "platform/reflect/bind.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"

namespace gemar {

void RevealNightEarthTexture::Start() { tfLight = world().FindByName("RevealingLight"); }

void RevealNightEarthTexture::Update() {
  GameObject* light = tfLight.get();
  if (!light) return;
  // The offset is along the world's z axis, so the Earth's own spin does not carry the light
  // round.
  light->transform().SetPosition(transform().position() + Vec3(0, 0, 4.3f));
  auto* renderer = gameObject().GetComponent<MeshRenderer>();
  if (!renderer) return;
  renderer->material.SetVector("_LightPos", Vec4(light->transform().position(), 0));
  renderer->material.SetVector("_LightDir", Vec4(light->transform().forward(), 0));
}

void RevealNightEarthTexture::Bind(TypeBuilder<RevealNightEarthTexture>& t) {
  t.Base<Behaviour>().State("tfLight", &RevealNightEarthTexture::tfLight);
}

void RevealingLightRotation::Start() { initRotation = transform().rotation(); }

// Restoring the rotation in LateUpdate undoes turns inherited from parents during Update.
void RevealingLightRotation::LateUpdate() { transform().SetRotation(initRotation); }

void RevealingLightRotation::Bind(TypeBuilder<RevealingLightRotation>& t) { t.Base<Behaviour>(); }

}  // namespace gemar
