// LineSettings: the painting panel. The hue slider (0…1) colours the swatch and
// every painter's next line, the size slider sets their width, the switch turns
// the pulse of every existing line on or off; Clear removes the painted lines,
// Close applies the settings, hides the panel and starts a fresh line in every
// painter that is drawing. The panel hides itself when it starts; the scene
// opens it (a button with {call: SetActive, arg: true}).
#pragma once

#include <vector>

#include "paint/ar_painter.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace gemar {

class LineSettings : public Behaviour {
 public:
  Handle<Slider> colorSlider;
  Handle<Image> previewImage;
  Handle<Slider> sizeSlider;
  std::vector<Handle<ARPainter>> painter;
  Handle<Toggle> animationToggle;

  void Close();
  void Open() {}
  void ClearLines();
  void AnimationToggle(bool on);

  static void Bind(TypeBuilder<LineSettings>& t);

 protected:
  void Start() override;

 private:
  void UpdatePreviewImage(float value);
  void UpdateSize(float value);
};

}  // namespace gemar
