/*
 * Fills the information panel with a body's name and description. LoadTextToScrollBar asks the
 * device for a text resource of that name, shows it or a placeholder, and sizes the content
 * rectangle that Awake looked up. A check in Bind looks for the same resources ahead of time, so a
 * missing description is reported before someone selects the body.
 */
#include "solar/planet_info.h"

#include <fmt/format.h>

#include "platform/device/device.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "solar/constant_values.h"
#include "solar/planet_manager.h"
#include "solar/solar_checks.h"

namespace gemar {

std::string MissingDescription(const std::string& name) {
  return fmt::format("Please add {0}.txt to Resources folder", name);
}

void PlanetInfo::Awake() {
  // Even a duplicate looks up its text's rectangle.
  RegisterInstance(*this);
  if (Text* text = contentText.get()) contentRect = text->gameObject().GetComponent<RectTransform>();
}

void PlanetInfo::LoadTextToScrollBar(const std::string& name) {
  std::optional<std::string> text = world().device().LoadText(name);
  // Kept apart from resourceFile, which is empty both for a missing resource and for an empty one.
  resourceFound = text.has_value();
  resourceFile = text.value_or("");
  Text* content = contentText.get();
  if (!content) missing_.Report(*this, "contentText");
  if (content) content->text.clear();
  if (text && content) {
    content->text = *text;
    // The size grows with the text's length in UTF-16 units: 400 units at a dpi of 0.5 give 200.
    // When no length can be determined it counts as 0. The placeholder below leaves the size as it
    // was.
    if (RectTransform* rect = contentRect.get()) rect->rect.w = dpi * static_cast<float>(Utf16Length(*text).value_or(0));
  } else if (content) {
    content->text = MissingDescription(name);
  }
  // The title is set even when the description is missing, so the panel still names the chosen
  // body.
  if (Text* title = planetNameText.get()) title->text = name;
  else missing_.Report(*this, "planetNameText");
}

void PlanetInfo::Bind(TypeBuilder<PlanetInfo>& t) {
  t.Base<Behaviour>()
      .Field("infoList", &PlanetInfo::infoList)
      .Required("contentText", &PlanetInfo::contentText)
      .Required("planetNameText", &PlanetInfo::planetNameText)
      .State("contentRect", &PlanetInfo::contentRect)
      .Field("dpi", &PlanetInfo::dpi)
      .Field("planetSwitchScript", &PlanetInfo::planetSwitchScript)
      .State("resourceFile", &PlanetInfo::resourceFile)
      .Op("LoadTextToScrollBar", &PlanetInfo::LoadTextToScrollBar)
      .Check(CheckSingleInScene<PlanetInfo>)
      .Check([](const PlanetInfo& info, CheckContext& ctx) {
        // Every body and moon can be chosen, so each needs its description.
        for (auto& o : CheckedObjects(ctx)) {
          // The object's name doubles as the resource name, so renaming a body means renaming its
          // text as well.
          bool selectable = o->CompareTag(ConstantValues::AstronomicalBodyTag) || o->CompareTag(ConstantValues::SatelliteTag);
          if (selectable && !info.world().device().LoadText(o->name))
            ctx.Problem(info, "body \"" + o->Path() + "\" has no text resource resources/" + o->name + ".txt (UTF-8)");
        }
      });
}

}  // namespace gemar
