// The explorer's self-check when the scene starts (when `healthCheck` is on):
// the first body tagged "AstronomicalBody" without an IndividualPlanetData is
// reported in the log. GlobalValues holds two scene values nothing reads.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/ui/slider.h"

namespace gemar {

class HealthCheck : public Behaviour {
 public:
  bool healthCheck = false;
  std::vector<std::string> UnassignedReferenceExceptionList;

  void Start() override;
  static void Bind(TypeBuilder<HealthCheck>& t);
};

class GlobalValues : public Behaviour {
 public:
  float globalPlanetRotationAroundSun = 1;
  Handle<Slider> solarSystemSpeedSlider;
  static void Bind(TypeBuilder<GlobalValues>& t);
};

}  // namespace gemar
