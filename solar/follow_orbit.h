// Travel along an orbit line in the overview: the body heads for every fourth
// point of its orbit's line drawer in falling index order (from the last one),
// at orbitSpeed × the global speed factor units per second, lands exactly on
// each point and rests there one frame, then starts the lap again. The timed
// routine runs under the name "MoveOnOrbit" so the views can stop and restart it.
// Each leg is placed from its start point and the distance covered so far (in
// double), not stepped from the last position, so rounding never walks the
// body off its line however long it travels.
#pragma once

#include <vector>

#include "platform/render/line_renderer.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"

namespace gemar {

class FollowOrbit : public Behaviour {
 public:
  Handle<GameObject> orbitToFollow;
  float orbitSpeed = 0;
  int numberOfpositions = 0;
  Handle<LineRenderer> lineRenderer;
  int earthOffset = 1;
  std::vector<Vec3> localOrbitPositions;
  int startEarthOffset = 0;

  // Starts the routine "MoveOnOrbit" (when the orbit has points to travel).
  void StartTravel();
  Routine MoveOnOrbit();
  // The point the body is heading for now.
  Vec3 target() const;

  void Start() override;
  static void Bind(TypeBuilder<FollowOrbit>& t);

 private:
  // The leg under way: from where, toward which point (and for which
  // earthOffset), how long (-1: not measured yet), its direction and how far along.
  struct Leg {
    Vec3 from{0, 0, 0};
    int offset = 0;
    Vec3 goal{0, 0, 0};
    double length = -1;
    glm::dvec3 perUnit{0, 0, 0};
    double travelled = 0;
  };
  void Aim();
  void BeginLeg(Vec3 from);
  // The point `travelled` units from the leg's start toward its goal.
  Vec3 Along();
  MissingRefs missing_;
  Leg leg_;
  Vec3 written_{0, 0, 0};  // where the routine last put the body: anything else moved it
};

}  // namespace gemar
