// The hub handlers: one behaviour holds every button handler of the home hub
// and the section screens (Stories, Sensations, Games, Requests); each screen
// binds the handlers it shows. Every handler loads one scene or opens a web page.
#pragma once

#include <string_view>

#include "platform/scene/behaviour.h"

namespace gemar {

class HomeMasterScript : public Behaviour {
 public:
  // Hubs and sections.
  void GoHome();
  void StoriesHome();
  void SensationsHomeNav();
  void GameHome();
  void RequestsHome();
  // Stories.
  void MonarchCover();
  void MonarchCoverBegin();
  void MonarchPageOne();
  void VelmarisCover();
  void VelmarisPartOne();
  // Games.
  void EarthHome();
  void PongHome();
  void PongPlayEasyAR();
  void PongPlayMutli();
  void HomeCatchButterfliesGame();
  void PlayCatchButterfliesGame();
  void WaterHome();
  void PlayElectricWater();
  // Requests.
  void RubAR();
  void RequestsFlow();
  void RubARHome();
  void RequestsFlowHome();
  // The maker's web pages.
  void OrvaneHome();
  void HelpPage();
  void ShopPage();
  // Sensations: an information page and an AR scene per creature.
  void SensationMonarchInfo();
  void SensationMonarchAR();
  void SensationUnicornInfo();
  void SensationUnicornAR();
  void SensationTarantualInfo();
  void SensationTarantualAR();
  void SensationHoneyBeeInfo();
  void SensationHoneyBeeAR();
  void SensationWolfSpiderInfo();
  void SensationWolfSpiderAR();
  void SensationBlueMorphoInfo();
  void SensationBlueMorphoAR();
  void SensationTurtleInfo();
  void SensationTurtleAR();
  void SensationHummingBirdInfo();
  void SensationHummingBirdAR();
  void SensationDragonInfo();
  void SensationDragonAR();
  void SensationHideShowInfo();
  void SensationHideShowAR();
  void SensationWaterHideShowInfo();
  void SensationWaterHideShowAR();
  void SensationFrogInfo();
  void SensationFrogAR();

  static void Bind(TypeBuilder<HomeMasterScript>& t);

 private:
  void Load(std::string_view path);
  void LoadBackground(std::string_view path);
};

}  // namespace gemar
