// Building blocks for the marker tests: a marker object with its ImageTarget
// (built inactive, so a test fills a handler's fields before its Awake runs),
// content carrying the parts a handler switches, and a reader for the
// reflected working state that scenarios see.
#pragma once

#include <string>

#include "platform/ar/image_target.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_info.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "tests/support/test_world.h"

namespace gemar::testing {

// Call Activate() once the handler is configured; the next frame starts it.
inline GameObject* MakeMarker(TestWorld& w, const std::string& name = "ImageTarget") {
  GameObject* marker = w.Make(name);
  marker->SetActive(false);
  w.Add<ImageTarget>(marker);
  return marker;
}

inline void Activate(TestWorld& w, GameObject* marker) {
  marker->SetActive(true);
  w.Step();
}

// An object with a renderer, a collider and a canvas: everything a handler switches.
inline GameObject* MakeContent(TestWorld& w, const std::string& name, GameObject* parent, bool active = true) {
  GameObject* obj = w.Make(name, parent);
  w.Add<MeshRenderer>(obj);
  w.Add<BoxCollider>(obj);
  w.Add<Canvas>(obj);
  obj->SetActive(active);
  return obj;
}

// The reflected value of a field, as a scenario's expect or a dump reads it.
inline YAML::Node FieldOf(const Component& c, const std::string& field) {
  const FieldInfo* f = c.type().FindField(field);
  return f ? f->write(c) : YAML::Node();
}

inline void ReportTo(TestWorld& w, GameObject* marker, TrackingStatus status) { w.Marker(status, marker->Path()); }

}  // namespace gemar::testing
