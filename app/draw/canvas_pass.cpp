// The canvas part of a frame: each canvas (lowest sorting order first) drawn
// parent before children, in hierarchy order, so later widgets cover earlier
// ones — the same order the event system hit-tests in reverse. Sliders,
// switches and drop-downs add their own parts over their object's images; an
// open drop-down list is drawn last, over every canvas, as it catches the pointer.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "app/draw/draw_context.h"
#include "platform/run/world.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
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
      : world_(world), r_(r), screen_(screen), clip_{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)},
        scale_(static_cast<float>(screen.width) / Canvas::kWidth, static_cast<float>(screen.height) / Canvas::kHeight) {}

  void Paint(GameObject& obj) {
    if (!obj.activeInHierarchy()) return;
    Vec4 c = CanvasRectOf(obj);
    Vec4 rect{c.x * scale_.x, c.y * scale_.y, c.z * scale_.x, c.w * scale_.y};
    for (auto* image : obj.GetComponents<Image>())
      if (image->enabled()) PaintImage(obj, *image, rect);
    for (auto* text : obj.GetComponents<Text>())
      if (text->enabled()) PaintText(*text, rect);
    if (auto* s = obj.GetComponent<Slider>(); s && s->enabled()) PaintSlider(*s, rect);
    if (auto* t = obj.GetComponent<Toggle>(); t && t->enabled()) PaintToggle(*t, rect);
    if (auto* d = obj.GetComponent<Dropdown>(); d && d->enabled()) PaintArrow(*d, rect);
    auto* scroll = obj.GetComponent<ScrollRect>();
    if (!scroll || !scroll->enabled()) {
      for (Transform* child : obj.transform().children()) Paint(child->gameObject());
      return;
    }
    // A scroll window's content is drawn inside its rectangle only.
    Vec4 outer = clip_;
    float x0 = std::max(outer.x, rect.x), y0 = std::max(outer.y, rect.y);
    float x1 = std::min(outer.x + outer.z, rect.x + rect.z), y1 = std::min(outer.y + outer.w, rect.y + rect.w);
    SetClip({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
    for (Transform* child : obj.transform().children()) Paint(child->gameObject());
    SetClip(outer);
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

  void PaintText(const Text& text, Vec4 rect) { PaintString(text.text, text.fontSize, text.alignment, text.color, rect); }

 public:
  // The list of an open drop-down: one item per option, the chosen one marked.
  void PaintList(const Dropdown& d) {
    const Text* caption = d.captionText.get();
    int fontSize = caption ? caption->fontSize : 40;
    for (int i = 0; i < static_cast<int>(d.options.size()); ++i) {
      Vec4 item = ToScreen(d.ItemRect(i));
      Fill(item, i == d.value ? d.chosenItemColor : d.itemColor);
      Fill({item.x, item.y, item.z, std::max(1.0f, scale_.y * 2)}, kListRule);
      float pad = kListPadding * scale_.x;
      PaintString(d.options[static_cast<size_t>(i)], fontSize, TextAnchor::MiddleLeft, d.itemTextColor,
                  {item.x + pad, item.y, item.z - 2 * pad, item.w});
    }
  }

 private:
  static constexpr Color kListRule{0.82f, 0.82f, 0.84f, 1};
  static constexpr float kListPadding = 20;  // canvas units between an item's left edge and its label
  // The track is a bar across the middle; the handle a square as tall as the slider.
  static constexpr float kTrackHeight = 0.3f;

  Vec4 ToScreen(Vec4 c) const { return {c.x * scale_.x, c.y * scale_.y, c.z * scale_.x, c.w * scale_.y}; }

  void Fill(Vec4 rect, Color color) {
    r_.quads.SetTexture(r_.textures.white().id);
    r_.quads.AddRect(rect, {0, 0, 1, 1}, color);
  }

  void PaintString(const std::string& s, int fontSize, TextAnchor alignment, Color color, Vec4 rect) {
    if (s.empty()) return;
    TextLayout layout = r_.font.Layout(s, static_cast<float>(fontSize) * scale_.y, {rect.z, rect.w}, alignment, true);
    if (layout.glyphs.empty()) return;
    r_.quads.SetTexture(layout.texture, true);
    for (const PlacedGlyph& g : layout.glyphs)
      r_.quads.AddRect({rect.x + g.rect.x, rect.y + g.rect.y, g.rect.z, g.rect.w}, g.uv, color);
  }

  static Color Dimmed(Color c, bool interactable) { return interactable ? c : c * kDisabledTint; }

  void PaintSlider(const Slider& s, Vec4 rect) {
    float t = s.normalizedValue();
    float trackH = rect.w * kTrackHeight, trackY = rect.y + (rect.w - trackH) / 2;
    Fill({rect.x, trackY, rect.z, trackH}, Dimmed(s.trackColor, s.interactable));
    // A slider with its own fill and handle objects shows those instead.
    if (!s.fillRect.get()) Fill({rect.x, trackY, rect.z * t, trackH}, Dimmed(s.fillColor, s.interactable));
    if (!s.handleRect.get()) {
      float side = rect.w;
      Fill({rect.x + rect.z * t - side / 2, rect.y, side, side}, Dimmed(s.handleColor, s.interactable));
    }
  }

  // A switch without a check-mark graphic of its own: a box at its left, filled while on.
  void PaintToggle(const Toggle& t, Vec4 rect) {
    if (t.graphic.get()) return;
    float side = std::min(rect.z, rect.w);
    Vec4 box{rect.x, rect.y + (rect.w - side) / 2, side, side};
    Fill(box, Dimmed(t.boxColor, t.interactable));
    if (!t.isOn) return;
    float inset = side * 0.2f;
    Fill({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset}, Dimmed(t.checkColor, t.interactable));
  }

  // The arrow at the caption's right: a triangle pointing down.
  void PaintArrow(const Dropdown& d, Vec4 rect) {
    float h = rect.w * 0.25f, w = h * 1.6f;
    float cx = rect.x + rect.z - rect.w * 0.5f, cy = rect.y + rect.w / 2;
    Color c = Dimmed(d.itemTextColor, d.interactable);
    r_.quads.SetTexture(r_.textures.white().id);
    QuadVertex a{{cx - w / 2, cy + h / 2, 0}, {0, 0}, c}, b{{cx + w / 2, cy + h / 2, 0}, {1, 0}, c};
    QuadVertex tip{{cx, cy - h / 2, 0}, {0.5f, 1}, c};
    r_.quads.Add(a, b, tip, tip);
  }

  void SetClip(Vec4 c) {
    r_.quads.Flush();
    clip_ = c;
    glScissor(screen_.x + static_cast<GLint>(c.x), screen_.y + static_cast<GLint>(c.y), static_cast<GLsizei>(c.z),
              static_cast<GLsizei>(c.w));
  }

  World& world_;
  DrawResources& r_;
  ViewRect screen_;
  Vec4 clip_;  // the scissor now, in pixels from the screen's corner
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
  if (Dropdown* open = world.ui().OpenDropdown()) painter.PaintList(*open);
  r.quads.Flush();
}

}  // namespace gemar
