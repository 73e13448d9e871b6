// The information panel's texts: a body's name, and its description from the
// text resource named like the body (assets/resources/NAME.txt), the text's
// rectangle made `dpi` units tall per character so its scroll view can show
// it all. A body without a text says which file to add.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/missing_refs.h"
#include "platform/scene/singleton.h"
#include "platform/ui/canvas.h"

namespace gemar {

class PlanetManager;

class PlanetInfo : public Behaviour, public SceneSingleton<PlanetInfo> {
 public:
  std::vector<std::string> infoList;
  Handle<Text> contentText;
  Handle<Text> planetNameText;
  Handle<RectTransform> contentRect;
  float dpi = 5;
  Handle<PlanetManager> planetSwitchScript;
  std::string resourceFile;  // the text last loaded, "" when it was missing
  bool resourceFound = false;

  void LoadTextToScrollBar(const std::string& name);

  void Awake() override;
  static void Bind(TypeBuilder<PlanetInfo>& t);

 private:
  MissingRefs missing_;
};

// The text shown for a body without its resource.
std::string MissingDescription(const std::string& name);

}  // namespace gemar
