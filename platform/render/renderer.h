// Renderers: what the player draws. Each has an enabled flag (a disabled renderer
// is not drawn, its object stays active) and its own material instance.
// MeshRenderer draws one of the primitive meshes.
#pragma once

#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace gemar {

enum class Mesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
template <>
struct EnumNames<Mesh> {
  static constexpr std::pair<Mesh, const char*> names[] = {{Mesh::Cube, "cube"},         {Mesh::Sphere, "sphere"},
                                                           {Mesh::Capsule, "capsule"},   {Mesh::Cylinder, "cylinder"},
                                                           {Mesh::Plane, "plane"},       {Mesh::Quad, "quad"}};
};

class Renderer : public Component {
 public:
  Material material;
  static void Bind(TypeBuilder<Renderer>& t);
};

class MeshRenderer : public Renderer {
 public:
  Mesh mesh = Mesh::Cube;
  static void Bind(TypeBuilder<MeshRenderer>& t);
};

}  // namespace gemar
