/*
 * Connects the panel's controls to the painters and to the lines already drawn. Slider changes are
 * written straight into each painter's settings, which take effect with its next line, while the
 * toggle acts on existing lines at once. Start collects the painters in a list that the sliders
 * and Close use; clearing and toggling search the world anew each time.
 */
#include "paint/line_settings.h"

#include "paint/line_animation.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"
#include "platform/scene/game_object.h"

namespace gemar {

void LineSettings::Start() {
  // The controls are required (`gemar check` names an unset one); without one
  // the panel goes on with the others.
  const std::pair<const char*, bool> controls[] = {{"colorSlider", colorSlider.get() != nullptr},
                                                   {"previewImage", previewImage.get() != nullptr},
                                                   {"sizeSlider", sizeSlider.get() != nullptr},
                                                   {"animationToggle", animationToggle.get() != nullptr}};
  for (auto& [name, set] : controls)
    if (!set) world().log().Format("LineSettings \"{}\": {} is not set", gameObject().Path(), name);
  // Each control is tested separately, so a missing one only disables its own setting.
  if (Slider* s = colorSlider.get()) s->onValueChanged.AddListener(this, [this](float v) { UpdatePreviewImage(v); });
  if (Slider* s = sizeSlider.get()) s->onValueChanged.AddListener(this, [this](float v) { UpdateSize(v); });
  if (Toggle* t = animationToggle.get()) t->onValueChanged.AddListener(this, [this](bool on) { AnimationToggle(on); });
  gameObject().SetActive(false);
  painter.clear();
  // The list is filled only here, so a painter created later gets no colour or width from the
  // sliders.
  for (ARPainter* p : world().FindObjectsOfType<ARPainter>()) painter.emplace_back(p);
}

// The slider is read, not the argument, as Close calls it with none.
void LineSettings::UpdateSize(float) {
  Slider* s = sizeSlider.get();
  if (!s) return;
  for (auto& p : painter)
    if (ARPainter* a = p.get()) a->lineWidth = s->value;
}

void LineSettings::UpdatePreviewImage(float) {
  Slider* s = colorSlider.get();
  if (!s) return;
  // The slider gives the hue at full saturation and brightness: 0 is red, 1/3 green, 2/3 blue.
  Color c = math::HSVToRGB(s->value, 1, 1);
  if (Image* img = previewImage.get()) img->color = c;
  for (auto& p : painter)
    if (ARPainter* a = p.get()) a->lineColor = c;
}

void LineSettings::Close() {
  // Both settings must reach the painters before CreateNewLine below, which reads them.
  UpdateSize(0);
  UpdatePreviewImage(0);
  gameObject().SetActive(false);
  for (auto& p : painter) {
    ARPainter* a = p.get();
    // A painter that is not drawing needs no line now: it makes one with these settings when its
    // marker is found.
    if (!a || !a->paint) continue;
    // Matters when the colour slider is unset: UpdatePreviewImage then changes nothing, and the
    // swatch's own colour is used.
    if (Image* img = previewImage.get()) a->lineColor = img->color;
    a->CreateNewLine();
  }
}

// Only the lines the painters made: the line template is never one of them.
void LineSettings::ClearLines() {
  // A painter in the middle of drawing is left without a line until its marker is found again or
  // Close gives it a new one.
  for (ARPainter* p : world().FindObjectsOfType<ARPainter>(true)) p->DestroyLines();
}

void LineSettings::AnimationToggle(bool on) {
  for (LineAnimation* a : world().FindObjectsOfType<LineAnimation>(true)) {
    // Set before UpdateColor, which reads it to tell whether the pulse starts or stops.
    a->animate = on;
    a->UpdateColor();
  }
}

void LineSettings::Bind(TypeBuilder<LineSettings>& t) {
  t.Base<Behaviour>()
      .Required("colorSlider", &LineSettings::colorSlider)
      .Required("previewImage", &LineSettings::previewImage)
      .Required("sizeSlider", &LineSettings::sizeSlider)
      .State("painter", &LineSettings::painter)
      .Required("animationToggle", &LineSettings::animationToggle)
      .Op("Close", &LineSettings::Close)
      .Op("Open", &LineSettings::Open)
      .Op("ClearLines", &LineSettings::ClearLines)
      .Op("AnimationToggle", &LineSettings::AnimationToggle);
}

}  // namespace gemar
