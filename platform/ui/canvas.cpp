/*
 * Registers the canvas widgets' fields and turns their nested rectangles into absolute canvas
 * units. Place climbs to the canvas first, then applies each object's offset and scale on the way
 * back down. Nothing is cached, so a moved or rescaled ancestor shows in the next CanvasRectOf
 * call. The checks on Image and Text report unknown icon and font names without altering the
 * widget.
 */
#include "platform/ui/canvas.h"

#include "platform/reflect/bind.h"
#include "platform/ui/button.h"

namespace gemar {

void Canvas::Bind(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }
void RectTransform::Bind(TypeBuilder<RectTransform>& t) {
  t.Field("rect", &RectTransform::rect).Field("pivot", &RectTransform::pivot);
}
void Graphic::Bind(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
void Image::Bind(TypeBuilder<Image>& t) {
  t.Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("icon", &Image::icon)
      .Field("rounded", &Image::rounded)
      .Check([](const Image& image, CheckContext& ctx) {
        // At run time a missing icon is only left out; the check names it.
        if (!image.icon.empty() && !ctx.AssetExists("icons/" + image.icon + ".svg"))
          ctx.Problem(image, "icon \"" + image.icon + "\" has no file assets/icons/" + image.icon + ".svg");
      });
}
void Text::Bind(TypeBuilder<Text>& t) {
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font)
      .Field("padding", &Text::padding)
      .Check([](const Text& text, CheckContext& ctx) {
        if (!text.font.empty() && text.font != "title" && text.font != "body")
          ctx.Problem(text, "font \"" + text.font + "\" is not one of title, body");
      });
}

Canvas* CanvasOf(const GameObject& obj) {
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

namespace {

struct Placed {
  Vec4 rect;
  Vec2 scale;  // the scale of the ancestors, which children placed inside inherit
};

// Scaling happens about the pivot after placement. With a parent at x 100 and scale 2, a child
// with x 10, width 50, centred pivot and local scale 0.5 is first placed at x 120, width 100. Its
// pivot at 170 stays put while the width halves, giving x 145, width 50, and its own children
// inherit scale 1.
Placed Place(const GameObject& obj) {
  // Ends the recursion. A canvas object takes the whole canvas whatever its own RectTransform or
  // local scale says.
  if (obj.GetComponent<Canvas>() || !obj.transform().parent()) return {{0, 0, Canvas::kWidth, Canvas::kHeight}, {1, 1}};
  Placed parent = Place(obj.transform().parent()->gameObject());
  auto* rt = obj.GetComponent<RectTransform>();
  Vec4 r = parent.rect;
  Vec2 pivot{0.5f, 0.5f};
  if (rt) {
    r = {parent.rect.x + rt->rect.x * parent.scale.x, parent.rect.y + rt->rect.y * parent.scale.y,
         rt->rect.z * parent.scale.x, rt->rect.w * parent.scale.y};
    pivot = rt->pivot;
  }
  Vec2 own{obj.transform().localScale.x, obj.transform().localScale.y};
  if (own == Vec2(1, 1)) return {r, parent.scale};
  Vec2 at{r.x + pivot.x * r.z, r.y + pivot.y * r.w};
  Vec2 size{r.z * own.x, r.w * own.y};
  return {{at.x - pivot.x * size.x, at.y - pivot.y * size.y, size.x, size.y}, parent.scale * own};
}

}  // namespace

Vec4 CanvasRectOf(const GameObject& obj) { return Place(obj).rect; }

void Button::Press() {
  // The event system's click also comes through here, so this condition holds for taps and code
  // alike.
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

void Button::Bind(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Op("Press", &Button::Press);
}

}  // namespace gemar
