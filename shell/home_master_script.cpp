#include "shell/home_master_script.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "shell/scene_nav.h"

namespace gemar {

void HomeMasterScript::Load(std::string_view path) { LoadPath(*this, path); }
void HomeMasterScript::LoadBackground(std::string_view path) { LoadPathInBackground(*this, path); }

void HomeMasterScript::GoHome() { Load("Scenes/GlobalHome/00 - Home 1"); }
void HomeMasterScript::StoriesHome() { Load("Scenes/GlobalHome/01 - StoriesHome"); }
void HomeMasterScript::SensationsHomeNav() { Load("Scenes/GlobalHome/02 - SensationsNav"); }
void HomeMasterScript::GameHome() { Load("Scenes/GlobalHome/03 - GamesHomeNew"); }
void HomeMasterScript::RequestsHome() { Load("Scenes/GlobalHome/04 - RequestsHome"); }

void HomeMasterScript::MonarchCover() { Load("Scenes/Monarch/00 - MonarchCover"); }
void HomeMasterScript::MonarchCoverBegin() { LoadBackground("Scenes/Monarch/00 - MonarchCover"); }
void HomeMasterScript::MonarchPageOne() { LoadBackground("Scenes/Monarch/00 - StartMe"); }
void HomeMasterScript::VelmarisCover() {
  Load("Scenes/PartOne/00 - Cover");
  world().log().Write("Your PRESSED ME");
}
void HomeMasterScript::VelmarisPartOne() {
  Load("Scenes/PartOne/01 - Intro");
  world().log().Write("Your PRESSED ME");
}

void HomeMasterScript::EarthHome() { Load("Scenes/Earth/HomeEarth"); }
void HomeMasterScript::PongHome() { Load("Scenes/PongGame/HomePong"); }
void HomeMasterScript::PongPlayEasyAR() { Load("Scenes/PongGame/01 - Easy"); }
void HomeMasterScript::PongPlayMutli() { Load("Scenes/PongGame/02 - Double"); }
void HomeMasterScript::HomeCatchButterfliesGame() { Load("Scenes/CatchButterfyGame/HomeCatchButterfly"); }
void HomeMasterScript::PlayCatchButterfliesGame() { Load("Scenes/CatchButterfyGame/CatchButterfly"); }
void HomeMasterScript::WaterHome() { Load("Scenes/Water/HomeWaterElectric"); }
void HomeMasterScript::PlayElectricWater() { Load("Scenes/Water/WaterElectric"); }

void HomeMasterScript::RubAR() { Load("Scenes/Requests/PressGem"); }
void HomeMasterScript::RequestsFlow() { Load("Scenes/Requests/FlowDance"); }
void HomeMasterScript::RubARHome() { Load("Scenes/Requests/01 - PressHome"); }
void HomeMasterScript::RequestsFlowHome() { Load("Scenes/Requests/01 - FlowHome"); }

void HomeMasterScript::OrvaneHome() { OpenHomePage(*this); }
void HomeMasterScript::HelpPage() { OpenHelpPage(*this); }
void HomeMasterScript::ShopPage() { OpenHomePage(*this); }

void HomeMasterScript::SensationMonarchInfo() { Load("Scenes/Sensations/Monarch/00 - InfoMonarch"); }
void HomeMasterScript::SensationMonarchAR() { Load("Scenes/Sensations/Monarch/01 - ARMonarch"); }
void HomeMasterScript::SensationUnicornInfo() { Load("Scenes/Sensations/Unicorn/00 - UnicornInfo"); }
void HomeMasterScript::SensationUnicornAR() { Load("Scenes/Sensations/Unicorn/01 - ARUnicorn"); }
void HomeMasterScript::SensationTarantualInfo() { Load("Scenes/Sensations/Tarantula/00 - InfoTarantula"); }
void HomeMasterScript::SensationTarantualAR() { Load("Scenes/Sensations/Tarantula/01 - ARTarantula"); }
void HomeMasterScript::SensationHoneyBeeInfo() { Load("Scenes/Sensations/HoneyBee/00 - InfoHoneyBee"); }
void HomeMasterScript::SensationHoneyBeeAR() { Load("Scenes/Sensations/HoneyBee/01 -ARHoneyBee"); }
void HomeMasterScript::SensationWolfSpiderInfo() { Load("Scenes/Sensations/WolfSpider/00 - InfoWolfSpider"); }
void HomeMasterScript::SensationWolfSpiderAR() { Load("Scenes/Sensations/WolfSpider/01 - ARWolfSpider"); }
void HomeMasterScript::SensationBlueMorphoInfo() { Load("Scenes/Sensations/MorphoBlue/00 - InfoBlueMorpho"); }
void HomeMasterScript::SensationBlueMorphoAR() { Load("Scenes/Sensations/MorphoBlue/01 - ARBlueMorpho1"); }
// The turtle's information page is the shared Sensations template scene.
void HomeMasterScript::SensationTurtleInfo() { Load("Scenes/Sensations/Template/NewTemplateSenstaions"); }
void HomeMasterScript::SensationTurtleAR() { Load("Scenes/Sensations/Turtle/01 - ARTurtle"); }
void HomeMasterScript::SensationHummingBirdInfo() { Load("Scenes/Sensations/HummingBird/00 - InfoHummingBird"); }
void HomeMasterScript::SensationHummingBirdAR() { Load("Scenes/Sensations/HummingBird/01 - ARHummingBird"); }
void HomeMasterScript::SensationDragonInfo() { Load("Scenes/Sensations/Dragon/00 - InfoDragon"); }
void HomeMasterScript::SensationDragonAR() { Load("Scenes/Sensations/Dragon/01 - ARDragon"); }
void HomeMasterScript::SensationHideShowInfo() { Load("Scenes/Sensations/HideShow/InfoSurprise"); }
void HomeMasterScript::SensationHideShowAR() { Load("Scenes/Sensations/HideShow/HideShow"); }
void HomeMasterScript::SensationWaterHideShowInfo() { Load("Scenes/Sensations/HideShow/InfoWater"); }
void HomeMasterScript::SensationWaterHideShowAR() { Load("Scenes/Sensations/HideShow/WaterHideShow"); }
void HomeMasterScript::SensationFrogInfo() { Load("Scenes/Sensations/RainbowFrog/00 -Info"); }
void HomeMasterScript::SensationFrogAR() { Load("Scenes/Sensations/RainbowFrog/01 - ARFrog"); }

void HomeMasterScript::Bind(TypeBuilder<HomeMasterScript>& t) {
  using H = HomeMasterScript;
  t.Base<Behaviour>()
      .Op("GoHome", &H::GoHome)
      .Op("StoriesHome", &H::StoriesHome)
      .Op("SensationsHomeNav", &H::SensationsHomeNav)
      .Op("GameHome", &H::GameHome)
      .Op("RequestsHome", &H::RequestsHome)
      .Op("MonarchCover", &H::MonarchCover)
      .Op("MonarchCoverBegin", &H::MonarchCoverBegin)
      .Op("MonarchPageOne", &H::MonarchPageOne)
      .Op("VelmarisCover", &H::VelmarisCover)
      .Op("VelmarisPartOne", &H::VelmarisPartOne)
      .Op("EarthHome", &H::EarthHome)
      .Op("PongHome", &H::PongHome)
      .Op("PongPlayEasyAR", &H::PongPlayEasyAR)
      .Op("PongPlayMutli", &H::PongPlayMutli)
      .Op("HomeCatchButterfliesGame", &H::HomeCatchButterfliesGame)
      .Op("PlayCatchButterfliesGame", &H::PlayCatchButterfliesGame)
      .Op("WaterHome", &H::WaterHome)
      .Op("PlayElectricWater", &H::PlayElectricWater)
      .Op("RubAR", &H::RubAR)
      .Op("RequestsFlow", &H::RequestsFlow)
      .Op("RubARHome", &H::RubARHome)
      .Op("RequestsFlowHome", &H::RequestsFlowHome)
      .Op("OrvaneHome", &H::OrvaneHome)
      .Op("HelpPage", &H::HelpPage)
      .Op("ShopPage", &H::ShopPage)
      .Op("SensationMonarchInfo", &H::SensationMonarchInfo)
      .Op("SensationMonarchAR", &H::SensationMonarchAR)
      .Op("SensationUnicornInfo", &H::SensationUnicornInfo)
      .Op("SensationUnicornAR", &H::SensationUnicornAR)
      .Op("SensationTarantualInfo", &H::SensationTarantualInfo)
      .Op("SensationTarantualAR", &H::SensationTarantualAR)
      .Op("SensationHoneyBeeInfo", &H::SensationHoneyBeeInfo)
      .Op("SensationHoneyBeeAR", &H::SensationHoneyBeeAR)
      .Op("SensationWolfSpiderInfo", &H::SensationWolfSpiderInfo)
      .Op("SensationWolfSpiderAR", &H::SensationWolfSpiderAR)
      .Op("SensationBlueMorphoInfo", &H::SensationBlueMorphoInfo)
      .Op("SensationBlueMorphoAR", &H::SensationBlueMorphoAR)
      .Op("SensationTurtleInfo", &H::SensationTurtleInfo)
      .Op("SensationTurtleAR", &H::SensationTurtleAR)
      .Op("SensationHummingBirdInfo", &H::SensationHummingBirdInfo)
      .Op("SensationHummingBirdAR", &H::SensationHummingBirdAR)
      .Op("SensationDragonInfo", &H::SensationDragonInfo)
      .Op("SensationDragonAR", &H::SensationDragonAR)
      .Op("SensationHideShowInfo", &H::SensationHideShowInfo)
      .Op("SensationHideShowAR", &H::SensationHideShowAR)
      .Op("SensationWaterHideShowInfo", &H::SensationWaterHideShowInfo)
      .Op("SensationWaterHideShowAR", &H::SensationWaterHideShowAR)
      .Op("SensationFrogInfo", &H::SensationFrogInfo)
      .Op("SensationFrogAR", &H::SensationFrogAR);
}

}  // namespace gemar
