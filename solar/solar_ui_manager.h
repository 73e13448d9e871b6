// The explorer's interface: the speed slider that sets the global speed
// factor, the switch from the overview to the close-up of one body (orbit
// lines hidden, the body alone at its real size, its text in the info panel,
// the main camera circling it) and back, the moon lists of Mars and Jupiter,
// the info panel switch, and the floating name label of the overview.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"
#include "platform/scene/singleton.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/slider.h"

namespace gemar {

class SolarUIManager : public Behaviour, public SceneSingleton<SolarUIManager> {
 public:
  Handle<Slider> slider;
  Handle<GameObject> astronomicalBodyUiPanel;
  Handle<GameObject> astronomicalBodiesButtons;
  std::vector<Handle<GameObject>> orbits;
  Handle<GameObject> planetInfoPanel;
  Handle<GameObject> planetNameForCameraOrbitView;
  Handle<Dropdown> marsSatellites;
  Handle<Dropdown> jupiterSatellites;

  void SwitchToDetailedPlanetView(const std::string& astronomicalBody);
  void SwitchToOrbitView();
  void ChangeSatellites(const std::string& planet);
  void TogglePlanetInfoPanel(bool enabled);
  void ToggleOrbits(bool enable);
  void SetHighlightedObjectName(const std::string& name);
  void SetLabelNextToObject(const std::string& name);
  void DisablePlanetLabel();

  void Awake() override { registered_ = RegisterInstance(*this); }
  void Start() override;
  static void Bind(TypeBuilder<SolarUIManager>& t);

 private:
  static void SetActive(const Handle<GameObject>& obj, bool on);
  bool registered_ = false;
  MissingRefs missing_;
};

}  // namespace gemar
