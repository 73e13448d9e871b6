/*
 * Enters the platform's own component types into a registry under the names by which they are
 * later looked up.
 */
#include "platform/register.h"

#include "platform/anim/animator.h"
#include "platform/ar/image_target.h"
#include "platform/ar/virtual_button.h"
#include "platform/ar/virtual_button_broadcaster.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/reflect/bind.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/projector.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace gemar {

// Component is missing from the list because the TypeRegistry constructor has already added it.
// The strings are the keys of TypeRegistry::Find, so changing one breaks lookups by the old name.
void RegisterPlatform(TypeRegistry& r) {
  r.Add<Behaviour>("Behaviour");
  // Stands ahead of the renderers because LineRenderer's Bind names Renderer as its base; keep a
  // base type before the types that build on it.
  r.Add<Renderer>("Renderer");
  r.Add<MeshRenderer>("MeshRenderer");
  r.Add<ParticleSystem>("ParticleSystem");
  r.Add<Camera>("Camera");
  r.Add<Light>("Light");
  r.Add<LineRenderer>("LineRenderer");
  r.Add<TextMesh>("TextMesh");
  r.Add<Projector>("Projector");
  r.Add<AudioSource>("AudioSource");
  r.Add<Animator>("Animator");
  r.Add<Rigidbody>("Rigidbody");
  r.Add<Collider>("Collider");
  r.Add<BoxCollider>("BoxCollider");
  r.Add<SphereCollider>("SphereCollider");
  r.Add<CapsuleCollider>("CapsuleCollider");
  r.Add<Canvas>("Canvas");
  r.Add<RectTransform>("RectTransform");
  r.Add<Graphic>("Graphic");
  r.Add<Image>("Image");
  r.Add<Text>("Text");
  r.Add<Button>("Button");
  r.Add<Slider>("Slider");
  r.Add<ToggleGroup>("ToggleGroup");
  r.Add<Toggle>("Toggle");
  r.Add<Dropdown>("Dropdown");
  r.Add<ScrollRect>("ScrollRect");
  r.Add<ImageTarget>("ImageTarget");
  r.Add<VirtualButton>("VirtualButton");
  r.Add<VirtualButtonBroadcaster>("VirtualButtonBroadcaster");
}

}  // namespace gemar
