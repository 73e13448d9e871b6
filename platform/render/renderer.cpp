#include "platform/render/renderer.h"

#include "platform/reflect/bind.h"

namespace gemar {

void Renderer::Bind(TypeBuilder<Renderer>& t) { t.Field("material", &Renderer::material); }

void MeshRenderer::Bind(TypeBuilder<MeshRenderer>& t) { t.Base<Renderer>().Field("mesh", &MeshRenderer::mesh); }

}  // namespace gemar
