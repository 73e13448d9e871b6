#include "platform/ui/canvas.h"

#include "platform/reflect/bind.h"
#include "platform/ui/button.h"

namespace gemar {

void Canvas::Bind(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }
void RectTransform::Bind(TypeBuilder<RectTransform>& t) { t.Field("rect", &RectTransform::rect); }
void Graphic::Bind(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
void Image::Bind(TypeBuilder<Image>& t) { t.Base<Graphic>().Field("sprite", &Image::sprite); }
void Text::Bind(TypeBuilder<Text>& t) {
  t.Base<Graphic>().Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
}

Canvas* CanvasOf(const GameObject& obj) {
  for (const Transform* t = &obj.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
  return nullptr;
}

Vec4 CanvasRectOf(const GameObject& obj) {
  if (obj.GetComponent<Canvas>() || !obj.transform().parent()) return {0, 0, Canvas::kWidth, Canvas::kHeight};
  Vec4 parent = CanvasRectOf(obj.transform().parent()->gameObject());
  auto* rt = obj.GetComponent<RectTransform>();
  if (!rt) return parent;
  return {parent.x + rt->rect.x, parent.y + rt->rect.y, rt->rect.z, rt->rect.w};
}

void Button::Press() {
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
