// The points of an orbit line, written into the line drawer of the same object
// when it is created: segments + 1 points round an ellipse in the object's
// local x-y plane, starting at 20 degrees (the object's scale gives the
// orbit its size, its rotation lays it flat).
#pragma once

#include "platform/render/line_renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class EllipseLineRenderer : public Behaviour {
 public:
  int segments = 0;
  float xRadius = 1;
  float yRadius = 1;
  Handle<LineRenderer> line;

  void Awake() override;
  static void Bind(TypeBuilder<EllipseLineRenderer>& t);

 private:
  void CreatePoints();
  MissingRefs missing_;
};

}  // namespace gemar
