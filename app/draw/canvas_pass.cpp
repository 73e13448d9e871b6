// The canvas part of a frame: each canvas (lowest sorting order first) drawn
// parent before children, in hierarchy order, so later widgets cover earlier
// ones — the same order the event system hit-tests in reverse. Sliders,
// switches and drop-downs add their own parts over their object's images; an
// open drop-down list is drawn last, over every canvas, as it catches the pointer.
// Controls are rounded with a soft shadow in the style's look; a pressed
// button darkens and shrinks for a moment. Drawing only: hit areas stay as laid out.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "app/draw/draw_context.h"
#include "platform/ar/image_target.h"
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
// A panel at least this opaque stands between its texts and the camera picture.
constexpr float kBackingAlpha = 0.6f;

float Luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

bool IsControl(const GameObject& obj) {
  return obj.GetComponent<Button>() || obj.GetComponent<Toggle>() || obj.GetComponent<Slider>() || obj.GetComponent<Dropdown>();
}

class CanvasPainter {
 public:
  CanvasPainter(World& world, DrawResources& r, ViewRect screen, bool overCamera)
      : world_(world), r_(r), screen_(screen), clip_{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)},
        scale_(static_cast<float>(screen.width) / Canvas::kWidth, static_cast<float>(screen.height) / Canvas::kHeight),
        overCamera_(overCamera) {}

  void Paint(GameObject& obj) { Paint(obj, false); }

  // Draws whatever is still gathered, in the order it was given.
  void Finish() {
    r_.quads.Flush();
    r_.rounded.Flush();
  }

 private:
  // A squeeze of a pressed button's subtree about its centre: p' = k p + b.
  struct Squeeze {
    float k = 1;
    Vec2 b{0, 0};
    Vec4 operator()(Vec4 r) const { return {k * r.x + b.x, k * r.y + b.y, k * r.z, k * r.w}; }
  };

  void Paint(GameObject& obj, bool backed) {
    if (!obj.activeInHierarchy()) return;
    Squeeze saved = squeeze_;
    Vec4 rect = squeeze_(ToScreen(CanvasRectOf(obj)));
    if (float press = PressAmount(obj); press > 0) {
      float k = 1 - (1 - r_.style.pressed.scale) * press;
      Vec2 c{rect.x + rect.z / 2, rect.y + rect.w / 2};
      squeeze_ = {k * saved.k, k * saved.b + (1 - k) * c};
      rect = {c.x - rect.z * k / 2, c.y - rect.w * k / 2, rect.z * k, rect.w * k};
    }
    for (auto* image : obj.GetComponents<Image>())
      if (image->enabled()) {
        PaintImage(obj, *image, rect);
        backed = backed || (image->color * Tint(obj)).a >= kBackingAlpha;
      }
    for (auto* text : obj.GetComponents<Text>())
      if (text->enabled()) PaintText(*text, rect, backed);
    if (auto* s = obj.GetComponent<Slider>(); s && s->enabled()) PaintSlider(*s, rect);
    if (auto* t = obj.GetComponent<Toggle>(); t && t->enabled()) PaintToggle(*t, rect);
    if (auto* d = obj.GetComponent<Dropdown>(); d && d->enabled()) PaintArrow(*d, rect);
    auto* scroll = obj.GetComponent<ScrollRect>();
    if (!scroll || !scroll->enabled()) {
      for (Transform* child : obj.transform().children()) Paint(child->gameObject(), backed);
    } else {
      // A scroll window's content is drawn inside its rectangle only.
      Vec4 outer = clip_;
      float x0 = std::max(outer.x, rect.x), y0 = std::max(outer.y, rect.y);
      float x1 = std::min(outer.x + outer.z, rect.x + rect.z), y1 = std::min(outer.y + outer.w, rect.y + rect.w);
      SetClip({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
      for (Transform* child : obj.transform().children()) Paint(child->gameObject(), backed);
      SetClip(outer);
    }
    squeeze_ = saved;
  }

  // 1 while a button is held, fading to 0 over the style's duration after the release.
  float PressAmount(const GameObject& obj) {
    auto* button = obj.GetComponent<Button>();
    if (!button || !button->enabled() || !button->interactable) return 0;
    double now = world_.time().time;
    if (button->pressed()) {
      r_.lastPressed[button] = now;
      return 1;
    }
    auto it = r_.lastPressed.find(button);
    if (it == r_.lastPressed.end() || r_.style.pressed.duration <= 0) return 0;
    return math::Clamp01(1 - static_cast<float>(now - it->second) / r_.style.pressed.duration);
  }

  Color Tint(GameObject& obj) {
    auto* button = obj.GetComponent<Button>();
    if (!button || !button->enabled()) return {1, 1, 1, 1};
    if (!button->interactable) return r_.style.disabled;
    if (float press = PressAmount(obj); press > 0) {
      // A button keeps the pressed colour its scene gives it; with the engine's
      // default one it darkens by the style's amount.
      Color pressed = button->pressedColor == Button::kDefaultPressedColor ? r_.style.Press(button->normalColor, 1)
                                                                           : button->pressedColor;
      return math::Lerp(button->normalColor, pressed, press);
    }
    if (world_.ui().currentSelectedGameObject() == &obj) return kSelectedTint * button->normalColor;
    return button->normalColor;
  }

  float Radius(Vec4 rect) const { return std::min(r_.style.cornerRadius * scale_.y, std::min(rect.z, rect.w) / 2); }

  void PaintImage(GameObject& obj, const Image& image, Vec4 rect) {
    Color color = image.color * Tint(obj);
    GLuint texture = r_.textures.Get(image.sprite).id;
    if (image.rounded || IsControl(obj)) {
      float radius = Radius(rect);
      UseRounded();
      if (color.a > 0 && r_.style.shadow.color.a > 0) {
        const UiStyle::Shadow& s = r_.style.shadow;
        Vec2 offset = s.offset * scale_;
        r_.rounded.SetTexture(r_.textures.white().id);
        r_.rounded.AddShadow({rect.x + offset.x, rect.y + offset.y, rect.z, rect.w}, radius, s.blur * scale_.y,
                             s.color * Color(1, 1, 1, color.a));
      }
      r_.rounded.SetTexture(texture);
      r_.rounded.Add(rect, radius, color);
    } else {
      UseQuads();
      r_.quads.SetTexture(texture);
      r_.quads.AddRect(rect, {0, 0, 1, 1}, color);
    }
    if (!image.icon.empty()) PaintIcon(image.icon, rect, Tint(obj));
  }

  // An icon fills the largest square centred in the rectangle.
  void PaintIcon(const std::string& name, Vec4 rect, Color tint) {
    float side = std::min(rect.z, rect.w);
    const Texture* icon = r_.textures.Icon(name, side);
    if (!icon || side <= 0) return;
    UseQuads();
    r_.quads.SetTexture(icon->id);
    r_.quads.AddRect({rect.x + (rect.z - side) / 2, rect.y + (rect.w - side) / 2, side, side}, {0, 0, 1, 1},
                     {1, 1, 1, tint.a});
  }

  Font& FontOf(const Text& text) {
    bool title = text.font == "title" || (text.font.empty() && text.fontSize >= r_.style.fonts.titleSize);
    return title && r_.titleFont.loaded() ? r_.titleFont : r_.font;
  }

  void PaintText(const Text& text, Vec4 rect, bool backed) {
    // Text straight over the camera picture gets an outline that contrasts with its colour.
    bool outline = overCamera_ && !backed && r_.style.outlineWidth > 0;
    Vec4 pad = text.padding * Vec4(scale_.x, scale_.y, scale_.x, scale_.y) * squeeze_.k;
    rect = {rect.x + pad.x, rect.y + pad.y, std::max(0.0f, rect.z - pad.x - pad.z), std::max(0.0f, rect.w - pad.y - pad.w)};
    PaintString(FontOf(text), text.text, text.fontSize * squeeze_.k, text.alignment, text.color, rect, outline);
  }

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
      PaintString(r_.font, d.options[static_cast<size_t>(i)], static_cast<float>(fontSize), TextAnchor::MiddleLeft,
                  d.itemTextColor, {item.x + pad, item.y, item.z - 2 * pad, item.w}, false);
    }
  }

 private:
  static constexpr Color kListRule{0.82f, 0.82f, 0.84f, 1};
  static constexpr float kListPadding = 20;  // canvas units between an item's left edge and its label
  // The track is a bar across the middle; the handle a round knob as tall as the slider.
  static constexpr float kTrackHeight = 0.3f;
  // A switch's box is only slightly rounded, so it still reads as a box to tick.
  static constexpr float kBoxRounding = 0.1f;

  Vec4 ToScreen(Vec4 c) const { return {c.x * scale_.x, c.y * scale_.y, c.z * scale_.x, c.w * scale_.y}; }

  // Quads and rounded rectangles are two programs: switching flushes the other,
  // so everything is still drawn in the order it was painted.
  void UseQuads() { r_.rounded.Flush(); }
  void UseRounded() { r_.quads.Flush(); }

  void Fill(Vec4 rect, Color color) {
    UseQuads();
    r_.quads.SetTexture(r_.textures.white().id);
    r_.quads.AddRect(rect, {0, 0, 1, 1}, color);
  }

  void FillRounded(Vec4 rect, float radius, Color color) {
    UseRounded();
    r_.rounded.SetTexture(r_.textures.white().id);
    r_.rounded.Add(rect, radius, color);
  }

  void PaintString(Font& font, const std::string& s, float fontSize, TextAnchor alignment, Color color, Vec4 rect, bool outline) {
    if (s.empty()) return;
    TextLayout layout = font.LayoutToFit(s, fontSize * scale_.y, kMinFitTextSize * squeeze_.k * scale_.y, {rect.z, rect.w}, alignment);
    if (layout.glyphs.empty()) return;
    UseQuads();
    r_.quads.SetTexture(layout.texture, true);
    if (outline) {
      Color ring = Luminance(color) > 0.5f ? r_.style.palette.outlineDark : r_.style.palette.outlineLight;
      ring.a *= color.a;
      float w = std::max(1.0f, r_.style.outlineWidth * scale_.y);
      // Eight copies around the text make a ring as wide as the style says.
      for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 0.785398f;
        Vec2 o{std::cos(a) * w, std::sin(a) * w};
        for (const PlacedGlyph& g : layout.glyphs)
          r_.quads.AddRect({rect.x + g.rect.x + o.x, rect.y + g.rect.y + o.y, g.rect.z, g.rect.w}, g.uv, ring);
      }
    }
    for (const PlacedGlyph& g : layout.glyphs)
      r_.quads.AddRect({rect.x + g.rect.x, rect.y + g.rect.y, g.rect.z, g.rect.w}, g.uv, color);
  }

  Color Dimmed(Color c, bool interactable) const { return interactable ? c : c * r_.style.disabled; }

  void PaintSlider(const Slider& s, Vec4 rect) {
    float t = s.normalizedValue();
    float trackH = rect.w * kTrackHeight, trackY = rect.y + (rect.w - trackH) / 2;
    FillRounded({rect.x, trackY, rect.z, trackH}, trackH / 2, Dimmed(s.trackColor, s.interactable));
    // A slider with its own fill and handle objects shows those instead.
    if (!s.fillRect.get()) FillRounded({rect.x, trackY, rect.z * t, trackH}, trackH / 2, Dimmed(s.fillColor, s.interactable));
    if (!s.handleRect.get()) {
      float side = rect.w;
      FillRounded({rect.x + rect.z * t - side / 2, rect.y, side, side}, side / 2, Dimmed(s.handleColor, s.interactable));
    }
  }

  // A switch without a check-mark graphic of its own: a box at its left, filled while on.
  void PaintToggle(const Toggle& t, Vec4 rect) {
    if (t.graphic.get()) return;
    float side = std::min(rect.z, rect.w);
    Vec4 box{rect.x, rect.y + (rect.w - side) / 2, side, side};
    FillRounded(box, side * kBoxRounding, Dimmed(t.boxColor, t.interactable));
    if (!t.isOn) return;
    float inset = side * 0.2f;
    FillRounded({box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset}, side * kBoxRounding,
                Dimmed(t.checkColor, t.interactable));
  }

  // The arrow at the caption's right: a triangle pointing down.
  void PaintArrow(const Dropdown& d, Vec4 rect) {
    float h = rect.w * 0.25f, w = h * 1.6f;
    float cx = rect.x + rect.z - rect.w * 0.5f, cy = rect.y + rect.w / 2;
    Color c = Dimmed(d.itemTextColor, d.interactable);
    UseQuads();
    r_.quads.SetTexture(r_.textures.white().id);
    QuadVertex a{{cx - w / 2, cy + h / 2, 0}, {0, 0}, c}, b{{cx + w / 2, cy + h / 2, 0}, {1, 0}, c};
    QuadVertex tip{{cx, cy - h / 2, 0}, {0.5f, 1}, c};
    r_.quads.Add(a, b, tip, tip);
  }

  void SetClip(Vec4 c) {
    Finish();
    clip_ = c;
    glScissor(screen_.x + static_cast<GLint>(c.x), screen_.y + static_cast<GLint>(c.y), static_cast<GLsizei>(c.z),
              static_cast<GLsizei>(c.w));
  }

  World& world_;
  DrawResources& r_;
  ViewRect screen_;
  Vec4 clip_;  // the scissor now, in pixels from the screen's corner
  Vec2 scale_;
  bool overCamera_;
  Squeeze squeeze_;
};

// Forgets buttons whose pressed look has faded (and all of them when time went back: a new world).
void ForgetOldPresses(World& world, DrawResources& r) {
  double now = world.time().time;
  std::erase_if(r.lastPressed, [&](const auto& kv) { return now < kv.second || now - kv.second > r.style.pressed.duration; });
}

}  // namespace

void DrawCanvases(World& world, DrawResources& r, ViewRect screen) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
    // A canvas inside another is drawn as part of it.
    Transform* parent = c->transform().parent();
    if (c->enabled() && !(parent && CanvasOf(parent->gameObject()))) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  ForgetOldPresses(world, r);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Mat4 pixels = glm::ortho(0.0f, static_cast<float>(screen.width), 0.0f, static_cast<float>(screen.height), -1.0f, 1.0f);
  r.quads.Begin(pixels);
  r.rounded.Begin(pixels);
  bool overCamera = !world.FindObjectsOfType<ImageTarget>(true).empty();
  CanvasPainter painter(world, r, screen, overCamera);
  for (Canvas* c : canvases) painter.Paint(c->gameObject());
  if (Dropdown* open = world.ui().OpenDropdown()) painter.PaintList(*open);
  painter.Finish();
}

}  // namespace gemar
