/*
 * Looks things up in a live world by text name and hands the values back as YAML nodes or dump
 * text. A field name is split at its dot, then matched against an object's pose or the type
 * information of its components, and the field's own writer produces the value. A read that finds
 * nothing returns empty and explains itself through `error`, which is left alone on success. The
 * functions keep no state of their own between calls.
 */
#include "app/lib/scene_query.h"

#include <fmt/format.h>

#include "app/lib/field_text.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/gui.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace gemar {

namespace {

YAML::Node VecNode(Vec3 v) {
  YAML::Node n(YAML::NodeType::Sequence);
  n.push_back(v.x);
  n.push_back(v.y);
  n.push_back(v.z);
  return n;
}

// Position and rotation are world values, while "scale" is only another name for the local scale.
// An unknown name returns empty without an error text, so the caller can look elsewhere or word
// the message.
std::optional<YAML::Node> PoseField(const Transform& t, const std::string& name) {
  if (name == "position") return VecNode(t.position());
  if (name == "rotation") return VecNode(t.eulerAngles());
  if (name == "localPosition") return VecNode(t.localPosition);
  if (name == "localRotation") return VecNode(t.localEulerAngles());
  if (name == "localScale" || name == "scale") return VecNode(t.localScale);
  return std::nullopt;
}

// Splits "Type.field" into its parts; "field" alone has no type.
std::pair<std::string, std::string> SplitTypeField(const std::string& typeField) {
  // "Slider.value" gives {"Slider", "value"}. Only the first dot splits, so "A.b.c" gives {"A",
  // "b.c"}; a leading dot leaves the type empty, which the readers treat as no type at all.
  size_t dot = typeField.find('.');
  if (dot == std::string::npos) return {"", typeField};
  return {typeField.substr(0, dot), typeField.substr(dot + 1)};
}

bool TypeMatches(const Component& c, const std::string& typeName) {
  for (const TypeInfo* t = &c.type(); t; t = t->base)
    if (t->name == typeName) return true;
  return false;
}

}  // namespace

Component* FirstComponentOfType(const World& world, const TypeInfo& type) {
  for (auto& o : world.objects()) {
    if (!o->live()) continue;
    for (auto& c : o->components())
      if (c->alive() && !c->destroyed() && c->type().IsA(type)) return c.get();
  }
  return nullptr;
}

std::optional<YAML::Node> ReadComponentField(const Component& c, const std::string& typeField, std::string& error) {
  auto [typeName, name] = SplitTypeField(typeField);
  if (!typeName.empty() && !TypeMatches(c, typeName)) {
    error = "the component is a " + c.type().name + ", not a " + typeName;
    return std::nullopt;
  }
  if (const FieldInfo* f = c.type().FindField(name)) return f->write(c);
  error = c.type().name + " has no field \"" + name + "\"";
  return std::nullopt;
}

std::optional<YAML::Node> ReadObjectField(const GameObject& obj, const std::string& typeField, std::string& error) {
  auto [typeName, name] = SplitTypeField(typeField);
  if (typeName == "Transform") {
    if (auto pose = PoseField(obj.transform(), name)) return pose;
    error = "Transform has no field \"" + name + "\" (position, rotation, localPosition, localRotation, localScale)";
    return std::nullopt;
  }
  bool typeSeen = false;
  for (auto& c : obj.components()) {
    // A component that matches but lacks the field does not end the search, so the first one that
    // has it wins. Disabled components are read too; only destroyed ones are passed over.
    if (c->destroyed() || (!typeName.empty() && !TypeMatches(*c, typeName))) continue;
    typeSeen = true;
    if (const FieldInfo* f = c->type().FindField(name)) return f->write(*c);
  }
  // The pose comes last for a bare name: a component field called "position" hides the object's
  // own, which "Transform.position" still reaches.
  if (typeName.empty())
    if (auto pose = PoseField(obj.transform(), name)) return pose;
  if (!typeName.empty() && !typeSeen) error = "\"" + obj.Path() + "\" has no " + typeName;
  else error = "no component of \"" + obj.Path() + "\" has a field \"" + name + "\"";
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> DumpFields(const GameObject& obj) {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto& c : obj.components()) {
    if (c->destroyed()) continue;
    // A list of pairs, not a map: two components of one type yield the same names twice, and both
    // stay in the dump.
    for (const FieldInfo* f : c->type().AllFields()) out.emplace_back(c->type().name + "." + f->name, FieldText(f->write(*c)));
  }
  return out;
}

ClickTarget ClickTargetOf(GameObject& obj) {
  if (auto* b = obj.GetComponent<Button>()) return {b, "Button", b->interactable};
  if (auto* t = obj.GetComponent<Toggle>()) return {t, "Toggle", t->interactable};
  if (auto* d = obj.GetComponent<Dropdown>()) return {d, "Dropdown", d->interactable};
  if (auto* s = obj.GetComponent<Slider>()) return {s, "Slider", s->interactable};
  return {};
}

std::vector<TraceFields> GuiDumpFields(const World& world) {
  std::vector<TraceFields> out;
  for (const GuiDrawn& d : world.gui().drawn()) {
    const char* kind = d.kind == GuiDrawn::Kind::Window ? "window" : d.kind == GuiDrawn::Kind::Button ? "button" : "label";
    // Adding 0.0f turns a negative zero into plain zero, so the text reads "0" and not "-0".
    TraceFields f = {{"gui", std::string(kind)},
                     {"window", int64_t{d.window}},
                     {"rect", fmt::format("[{}, {}, {}, {}]", d.rect.x + 0.0f, d.rect.y + 0.0f, d.rect.z + 0.0f,
                                          d.rect.w + 0.0f)},
                     {"text", d.text},
                     {"fontSize", int64_t{d.fontSize}}};
    if (d.kind == GuiDrawn::Kind::Button) f.emplace_back("pressed", d.pressed);
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace gemar
