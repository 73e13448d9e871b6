// The canvas part of a frame: each canvas (lowest sorting order first) drawn
// parent before children, in hierarchy order, so later widgets cover earlier
// ones — the same order the event system hit-tests in reverse.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "app/draw/draw_context.h"
#include "platform/run/world.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"

namespace gemar {

namespace {

// The look of a selected button (the pointer's last pick), the engine's default tint.
constexpr Color kSelectedTint{0.96f, 0.96f, 0.96f, 1};
// The look of a button that cannot be clicked.
constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

class CanvasPainter {
 public:
  CanvasPainter(World& world, DrawResources& r, ViewRect screen)
      : world_(world), r_(r), scale_(static_cast<float>(screen.width) / Canvas::kWidth, static_cast<float>(screen.height) / Canvas::kHeight) {}

  void Paint(GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    Vec4 c = CanvasRectOf(obj);
    Vec4 rect{c.x * scale_.x, c.y * scale_.y, c.z * scale_.x, c.w * scale_.y};
    for (auto* image : obj.GetComponents<Image>())
      if (image->enabled()) PaintImage(obj, *image, rect);
    for (auto* text : obj.GetComponents<Text>())
      if (text->enabled()) PaintText(*text, rect);
    for (Transform* child : obj.transform().children()) Paint(child->gameObject());
  }

 private:
  Color Tint(GameObject& obj) const {
    auto* button = obj.GetComponent<Button>();
    if (!button || !button->enabled()) return {1, 1, 1, 1};
    if (!button->interactable) return kDisabledTint;
    if (button->pressed()) return button->pressedColor;
    if (world_.ui().currentSelectedGameObject() == &obj) return kSelectedTint * button->normalColor;
    return button->normalColor;
  }

  void PaintImage(GameObject& obj, const Image& image, Vec4 rect) {
    r_.quads.SetTexture(r_.textures.Get(image.sprite).id);
    r_.quads.AddRect(rect, {0, 0, 1, 1}, image.color * Tint(obj));
  }

  void PaintText(const Text& text, Vec4 rect) {
    if (text.text.empty()) return;
    TextLayout layout = r_.font.Layout(text.text, static_cast<float>(text.fontSize) * scale_.y, {rect.z, rect.w}, text.alignment, true);
    if (layout.glyphs.empty()) return;
    r_.quads.SetTexture(layout.texture, true);
    for (const PlacedGlyph& g : layout.glyphs)
      r_.quads.AddRect({rect.x + g.rect.x, rect.y + g.rect.y, g.rect.z, g.rect.w}, g.uv, text.color);
  }

  World& world_;
  DrawResources& r_;
  Vec2 scale_;
};

}  // namespace

void DrawCanvases(World& world, DrawResources& r, ViewRect screen) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
    // A canvas inside another is drawn as part of it.
    Transform* parent = c->transform().parent();
    if (c->enabled() && !(parent && CanvasOf(parent->gameObject()))) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  r.quads.Begin(glm::ortho(0.0f, static_cast<float>(screen.width), 0.0f, static_cast<float>(screen.height), -1.0f, 1.0f));
  CanvasPainter painter(world, r, screen);
  for (Canvas* c : canvases) painter.Paint(c->gameObject());
  r.quads.Flush();
}

}  // namespace gemar
