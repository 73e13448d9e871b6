/*
 * Keeps the chosen index within the options and mirrors its label into shown_ and the caption.
 * Awake and both setters go through Set; writing the public value field directly refreshes nothing
 * until Set next runs. Hit-testing uses the same ItemRect geometry that places the items, so the
 * two cannot drift apart.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/reflect/bind.h"

namespace gemar {

void Dropdown::RefreshShownValue() {
  shown_ = value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<size_t>(value)] : std::string();
  if (Text* t = captionText.get()) t->text = shown_;
}

void Dropdown::Set(int v, bool notify) {
  // The empty case comes first because std::clamp needs its upper bound not below its lower one.
  // With three options, 7 becomes 2 and -4 becomes 0.
  v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  bool changed = v != value;
  value = v;
  // Runs even when the index is unchanged, which lets Awake fill the caption, and before the
  // listeners, so they already read the new label.
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  if (expanded_) Hide();
  else Show();
}

void Dropdown::Show() {
  if (!options.empty()) expanded_ = true;
}
void Dropdown::Hide() { expanded_ = false; }

Vec4 Dropdown::ItemRect(int index) const {
  Vec4 r = CanvasRectOf(gameObject());
  float h = r.w, n = static_cast<float>(options.size());
  // Item 0 is on top either way. With three options and a caption 100 high at y 500, the items lie
  // at 400, 300 and 200; at y 250 the list would reach -50, so they go to 550, 450 and 350.
  if (r.y - n * h >= 0) return {r.x, r.y - static_cast<float>(index + 1) * h, r.z, h};
  return {r.x, r.y + r.w + static_cast<float>(options.size() - 1 - static_cast<size_t>(index)) * h, r.z, h};
}

int Dropdown::ItemAt(Vec2 p) const {
  if (!expanded_) return -1;
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    Vec4 r = ItemRect(i);
    if (p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w) return i;
  }
  return -1;
}

void Dropdown::Choose(int index) {
  if (index < 0 || index >= static_cast<int>(options.size())) return;
  // Closing first means listeners run with the list already shut.
  Hide();
  SetValue(index);
}

void Dropdown::Awake() { Set(value, false); }
void Dropdown::OnDisable() { Hide(); }

void Dropdown::Bind(TypeBuilder<Dropdown>& t) {
  t.Field("options", &Dropdown::options)
      .Field("value", &Dropdown::value)
      .Field("captionText", &Dropdown::captionText)
      .Field("interactable", &Dropdown::interactable)
      .Field("onValueChanged", &Dropdown::onValueChanged)
      .Field("itemColor", &Dropdown::itemColor)
      .Field("itemTextColor", &Dropdown::itemTextColor)
      .Field("chosenItemColor", &Dropdown::chosenItemColor)
      .State("shownText", &Dropdown::shown_)
      .State("expanded", &Dropdown::expanded_)
      .Op("SetValue", &Dropdown::SetValue)
      .Op("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
      .Op("Show", &Dropdown::Show)
      .Op("Hide", &Dropdown::Hide);
}

}  // namespace gemar
