// AR Pong: balls bounced between the gem and the camera, with the hit-area
// and fairy-ball variants and the plane that fills the camera's view.
#pragma once

namespace gemar {

class TypeRegistry;
void RegisterPong(TypeRegistry& registry);

}  // namespace gemar
