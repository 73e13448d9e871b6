/*
 * Checks at scene start that tagged bodies carry their planet data, and registers the fields of
 * two small behaviours. The check only writes to the log and changes no body.
 */
#include "solar/health_check.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "solar/constant_values.h"
#include "solar/planet_manager.h"

namespace gemar {

void HealthCheck::Start() {
  UnassignedReferenceExceptionList.clear();
  if (!healthCheck) return;
  for (GameObject* body : world().FindGameObjectsWithTag(ConstantValues::AstronomicalBodyTag)) {
    if (body->GetComponent<IndividualPlanetData>()) continue;
    world().log().Format("Missing script {} on astronomical body {}", "IndividualPlanetData", body->name);
    // Stops at the first body that fails, so further ones show up only once this one has its
    // component.
    return;
  }
}

void HealthCheck::Bind(TypeBuilder<HealthCheck>& t) {
  t.Base<Behaviour>()
      .Field("healthCheck", &HealthCheck::healthCheck)
      .State("UnassignedReferenceExceptionList", &HealthCheck::UnassignedReferenceExceptionList);
}

void GlobalValues::Bind(TypeBuilder<GlobalValues>& t) {
  t.Base<Behaviour>()
      .Field("globalPlanetRotationAroundSun", &GlobalValues::globalPlanetRotationAroundSun)
      .Field("solarSystemSpeedSlider", &GlobalValues::solarSystemSpeedSlider);
}

}  // namespace gemar
