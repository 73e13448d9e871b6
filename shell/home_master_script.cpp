/*
 * Turns one constant table of button handlers into the operations of HomeMasterScript. Bind walks
 * the table and registers an operation for each row under that row's name; calling the operation
 * passes the row to Run, which picks the matching scene_nav function from the row's `how`. The
 * class adds no fields of its own, so what a handler does is decided by its row alone. Changing a
 * target means editing a row, while changing an operation name also breaks the scenes that bind
 * it.
 */
#include "shell/home_master_script.h"

#include <string_view>

#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "shell/scene_nav.h"

namespace gemar {

namespace {

// What a handler does: load its scene now or in the background, or open one of the maker's pages.
enum class How { Now, Background, HomePage, HelpPage };

// The views own no text. They point at the string literals of the table, which live as long as the
// program, so a row must not be built from a temporary string. `log` comes last and has a default,
// so that most rows can leave it out.
struct Handler {
  std::string_view op;
  std::string_view scene;  // "" for the web pages
  How how;
  std::string_view log = "";  // written after the load asks for the scene
};

// Every handler, in the order the hubs' sections list them. The operation
// names are what the hub scenes bind; some keep the spelling the scenes
// were made with (PongPlayMutli, SensationTarantual...).
constexpr Handler kHandlers[] = {
    {"GoHome", "Scenes/GlobalHome/00 - Home 1", How::Now},
    {"StoriesHome", "Scenes/GlobalHome/01 - StoriesHome", How::Now},
    {"SensationsHomeNav", "Scenes/GlobalHome/02 - SensationsNav", How::Now},
    {"GameHome", "Scenes/GlobalHome/03 - GamesHomeNew", How::Now},
    {"RequestsHome", "Scenes/GlobalHome/04 - RequestsHome", How::Now},
    {"MonarchCover", "Scenes/Monarch/00 - MonarchCover", How::Now},
    {"MonarchCoverBegin", "Scenes/Monarch/00 - MonarchCover", How::Background},
    {"MonarchPageOne", "Scenes/Monarch/00 - StartMe", How::Background},
    {"VelmarisCover", "Scenes/PartOne/00 - Cover", How::Now, "Your PRESSED ME"},
    {"VelmarisPartOne", "Scenes/PartOne/01 - Intro", How::Now, "Your PRESSED ME"},
    {"EarthHome", "Scenes/Earth/HomeEarth", How::Now},
    {"PongHome", "Scenes/PongGame/HomePong", How::Now},
    {"PongPlayEasyAR", "Scenes/PongGame/01 - Easy", How::Now},
    {"PongPlayMutli", "Scenes/PongGame/02 - Double", How::Now},
    {"HomeCatchButterfliesGame", "Scenes/CatchButterfyGame/HomeCatchButterfly", How::Now},
    {"PlayCatchButterfliesGame", "Scenes/CatchButterfyGame/CatchButterfly", How::Now},
    {"WaterHome", "Scenes/Water/HomeWaterElectric", How::Now},
    {"PlayElectricWater", "Scenes/Water/WaterElectric", How::Now},
    {"RubAR", "Scenes/Requests/PressGem", How::Now},
    {"RequestsFlow", "Scenes/Requests/FlowDance", How::Now},
    {"RubARHome", "Scenes/Requests/01 - PressHome", How::Now},
    {"RequestsFlowHome", "Scenes/Requests/01 - FlowHome", How::Now},
    {"OrvaneHome", "", How::HomePage},
    {"HelpPage", "", How::HelpPage},
    {"ShopPage", "", How::HomePage},
    {"SensationMonarchInfo", "Scenes/Sensations/Monarch/00 - InfoMonarch", How::Now},
    {"SensationMonarchAR", "Scenes/Sensations/Monarch/01 - ARMonarch", How::Now},
    {"SensationUnicornInfo", "Scenes/Sensations/Unicorn/00 - UnicornInfo", How::Now},
    {"SensationUnicornAR", "Scenes/Sensations/Unicorn/01 - ARUnicorn", How::Now},
    {"SensationTarantualInfo", "Scenes/Sensations/Tarantula/00 - InfoTarantula", How::Now},
    {"SensationTarantualAR", "Scenes/Sensations/Tarantula/01 - ARTarantula", How::Now},
    {"SensationHoneyBeeInfo", "Scenes/Sensations/HoneyBee/00 - InfoHoneyBee", How::Now},
    {"SensationHoneyBeeAR", "Scenes/Sensations/HoneyBee/01 -ARHoneyBee", How::Now},
    {"SensationWolfSpiderInfo", "Scenes/Sensations/WolfSpider/00 - InfoWolfSpider", How::Now},
    {"SensationWolfSpiderAR", "Scenes/Sensations/WolfSpider/01 - ARWolfSpider", How::Now},
    {"SensationBlueMorphoInfo", "Scenes/Sensations/MorphoBlue/00 - InfoBlueMorpho", How::Now},
    {"SensationBlueMorphoAR", "Scenes/Sensations/MorphoBlue/01 - ARBlueMorpho1", How::Now},
    // The turtle's information page is the shared Sensations template scene.
    {"SensationTurtleInfo", "Scenes/Sensations/Template/NewTemplateSenstaions", How::Now},
    {"SensationTurtleAR", "Scenes/Sensations/Turtle/01 - ARTurtle", How::Now},
    {"SensationHummingBirdInfo", "Scenes/Sensations/HummingBird/00 - InfoHummingBird", How::Now},
    {"SensationHummingBirdAR", "Scenes/Sensations/HummingBird/01 - ARHummingBird", How::Now},
    {"SensationDragonInfo", "Scenes/Sensations/Dragon/00 - InfoDragon", How::Now},
    {"SensationDragonAR", "Scenes/Sensations/Dragon/01 - ARDragon", How::Now},
    {"SensationHideShowInfo", "Scenes/Sensations/HideShow/InfoSurprise", How::Now},
    {"SensationHideShowAR", "Scenes/Sensations/HideShow/HideShow", How::Now},
    {"SensationWaterHideShowInfo", "Scenes/Sensations/HideShow/InfoWater", How::Now},
    {"SensationWaterHideShowAR", "Scenes/Sensations/HideShow/WaterHideShow", How::Now},
    {"SensationFrogInfo", "Scenes/Sensations/RainbowFrog/00 -Info", How::Now},
    {"SensationFrogAR", "Scenes/Sensations/RainbowFrog/01 - ARFrog", How::Now},
};

// Carries out one row for the instance whose operation was called. For example, VelmarisCover asks
// for "Scenes/PartOne/00 - Cover" and then logs its text, while GoHome asks for its scene and logs
// nothing.
void Run(const HomeMasterScript& self, const Handler& h) {
  // There is no default case: the four values of How are all handled. A new value needs a case
  // here, or its rows would load nothing and at most write their log text.
  switch (h.how) {
    case How::Now: LoadPath(self, h.scene); break;
    // MonarchCover and MonarchCoverBegin name the same scene and differ only in `how`, so this
    // case is what separates them.
    case How::Background: LoadPathInBackground(self, h.scene); break;
    // The web rows leave `scene` empty, and neither this case nor the next one reads it; the
    // device supplies the address.
    case How::HomePage: OpenHomePage(self); break;
    case How::HelpPage: OpenHelpPage(self); break;
  }
  // An empty view means that the row has no message, so no blank line is written.
  if (!h.log.empty()) self.world().log().Write(std::string(h.log));
}

}  // namespace

// Works on the type, not on an instance: the operations registered here serve every
// HomeMasterScript, and the instance arrives as `self` when one is called.
void HomeMasterScript::Bind(TypeBuilder<HomeMasterScript>& t) {
  t.Base<Behaviour>();
  // The loop variable must stay a reference. The lambda keeps `&h` after Bind returns, which holds
  // because `h` names an element of the static table; with a copy per iteration it would refer to
  // a dead local.
  for (const Handler& h : kHandlers) t.Op(std::string(h.op), [&h](HomeMasterScript& self) { Run(self, h); });
}

}  // namespace gemar
