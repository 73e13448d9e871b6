/*
 * Moves a body along the points of an orbit line with a coroutine. Start takes the line's world
 * positions once, puts the body on its first target and starts the routine. From then on
 * earthOffset selects the target, and leg_ holds the straight stretch toward it. Each frame the
 * routine lengthens the distance covered, and Along turns that into a position.
 */
#include "solar/follow_orbit.h"

#include <fmt/format.h>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "solar/config_manager.h"
#include "solar/constant_values.h"
#include "solar/ellipse_line_renderer.h"

namespace gemar {

void FollowOrbit::Start() {
  startEarthOffset = earthOffset;
  GameObject* orbit = orbitToFollow.get();
  lineRenderer = orbit ? orbit->GetComponent<LineRenderer>() : nullptr;
  LineRenderer* line = lineRenderer.get();
  if (!line) return missing_.Report(*this, "orbitToFollow", orbit ? "has no LineRenderer" : "is not set");
  numberOfpositions = line->positionCount();
  if (numberOfpositions == 0) return missing_.Report(*this, "orbitToFollow", "has a line with no points");
  if (earthOffset < 1 || earthOffset > numberOfpositions) {
    missing_.Report(*this, "earthOffset", fmt::format("is {}, outside 1 … {}; 1 is used", earthOffset, numberOfpositions));
    // Both fields are corrected, so the remembered start stays a valid offset too.
    earthOffset = startEarthOffset = 1;
  }
  localOrbitPositions = line->WorldPositions();
  transform().SetPosition(target());
  StartTravel();
}

Vec3 FollowOrbit::target() const {
  if (localOrbitPositions.empty()) return transform().position();
  // Offsets count back from the end: with 101 points, offset 1 is index 100 and offset 5 is index
  // 96. Keeping the offset within 1 to numberOfpositions keeps the index in range.
  return localOrbitPositions[static_cast<size_t>(numberOfpositions - earthOffset)];
}

void FollowOrbit::StartTravel() {
  // Start leaves the list empty when the orbit, its line or its points are missing, and then there
  // is nothing to travel.
  if (localOrbitPositions.empty()) return;
  StartCoroutine(MoveOnOrbit(), ConstantValues::FollowOrbitRoutine);
}

void FollowOrbit::Aim() {
  leg_.offset = earthOffset;
  leg_.goal = target();
  // A new goal makes the measured length stale; -1 has Along measure it again.
  leg_.length = -1;
}

void FollowOrbit::BeginLeg(Vec3 from) {
  leg_.from = from;
  leg_.travelled = 0;
  leg_.length = -1;
}

Vec3 FollowOrbit::Along() {
  if (leg_.length < 0) {
    glm::dvec3 way = glm::dvec3(leg_.goal) - glm::dvec3(leg_.from);
    leg_.length = glm::length(way);
    // A leg of zero length has no direction, and dividing by it would give NaN.
    leg_.perUnit = leg_.length > 0 ? way / leg_.length : glm::dvec3(0);
  }
  // A step past the end is cut to the goal itself, so the arrival test in MoveOnOrbit succeeds on
  // the next frame, however long the step was.
  if (leg_.travelled >= leg_.length) return leg_.goal;
  return Vec3(glm::dvec3(leg_.from) + leg_.perUnit * leg_.travelled);
}

Routine FollowOrbit::MoveOnOrbit() {
  Transform& body = transform();
  BeginLeg(written_ = body.position());
  Aim();
  // Setting orbitSpeed to 0 ends the routine for good, and StartTravel has to start it again. A
  // global factor of 0 only pauses it, since the loop keeps running.
  while (orbitSpeed != 0) {
    // The points are fixed once started: the goal is read again only when earthOffset moves on.
    if (earthOffset != leg_.offset) Aim();
    Vec3 at = body.position();
    if (at != written_) BeginLeg(written_ = at);  // moved by something else (the close-up's revolution)
    if (math::Approximately(at, leg_.goal)) {
      earthOffset += 4;
      BeginLeg(at);
    } else {
      // A frame of 0.02 s with orbitSpeed 2 and factor 5 adds 0.2 units.
      leg_.travelled += static_cast<double>(world().time().deltaTime) * orbitSpeed * OrbitSpeedFactor(*this, missing_);
      written_ = Along();
      body.SetPosition(written_);
    }
    // With 101 points the offsets run 1, 5, … 97; the next, 101, wraps to 1 before it is aimed at.
    // The wrap also keeps target() from indexing below zero.
    if (earthOffset >= numberOfpositions) earthOffset = 1;
    co_await NextFrame{};
  }
}

void FollowOrbit::Bind(TypeBuilder<FollowOrbit>& t) {
  t.Base<Behaviour>()
      .Required("orbitToFollow", &FollowOrbit::orbitToFollow)
      .Field("orbitSpeed", &FollowOrbit::orbitSpeed)
      .State("numberOfpositions", &FollowOrbit::numberOfpositions)
      .State("lineRenderer", &FollowOrbit::lineRenderer)
      .Field("earthOffset", &FollowOrbit::earthOffset)
      .State("startEarthOffset", &FollowOrbit::startEarthOffset)
      .Op("MoveOnOrbit", &FollowOrbit::MoveOnOrbit)
      .Check([](const FollowOrbit& f, CheckContext& ctx) {
        const GameObject* orbit = f.orbitToFollow.get();
        if (!orbit) return;  // reported as an unset required field
        auto* line = orbit->GetComponent<LineRenderer>();
        if (!line) return ctx.Problem(f, "orbitToFollow \"" + orbit->Path() + "\" has no LineRenderer");
        // The points an EllipseLineRenderer writes when the scene starts, else the line's own.
        auto* ellipse = orbit->GetComponent<EllipseLineRenderer>();
        int points = ellipse ? (ellipse->segments >= 1 ? ellipse->segments + 1 : 0) : line->positionCount();
        if (points == 0) return ctx.Problem(f, "orbitToFollow \"" + orbit->Path() + "\" has a line with no points");
        if (f.earthOffset < 1 || f.earthOffset > points)
          ctx.Problem(f, fmt::format("earthOffset {} is outside 1 … {} (the points of \"{}\")", f.earthOffset, points,
                                     orbit->Path()));
      });
}

}  // namespace gemar
