// ARPainter: the gem as a brush. While its marker is tracked, every physics
// step adds the marker's position to the current line once the gem has moved
// more than 5 % of the marker's size (in x and y) from the last point, and less
// than 20 % (a bigger move is a tracking jump and adds nothing). Each find of
// the marker starts a new line, a copy of `lineTemplate` in `lineColor` and
// `lineWidth`; lost, the finished line stays.
#pragma once

#include <vector>

#include "ar/marker_event_handler.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/game_object.h"

namespace gemar {

class ARPainter : public MarkerEventHandler {
 public:
  Handle<GameObject> lineTemplate;
  bool paint = false;
  Handle<LineRenderer> lineDrawer;  // the line being drawn
  float size = 0;                   // the marker's local scale x: widths and thresholds are fractions of it
  float lineWidth = 1;
  Color lineColor{0, 0, 1, 1};

  // Starts a new line with the current colour and width.
  void CreateNewLine();
  // Destroys the lines this painter made (never its template); the painter
  // has no current line afterwards.
  void DestroyLines();
  const std::vector<Handle<GameObject>>& lines() const { return lines_; }

  void FixedUpdate() override;

  static void Bind(TypeBuilder<ARPainter>& t);

 protected:
  void Start() override;
  void OnMarkerFound() override;
  void OnMarkerLost() override;

 private:
  Vec3 currentPosition{0, 0, 0};
  Vec3 lastPosition{0, 0, 0};
  std::vector<Handle<GameObject>> lines_;
};

}  // namespace gemar
