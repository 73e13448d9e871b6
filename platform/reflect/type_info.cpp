/*
 * Answers questions about bound component types (their fields, operations, base types and checks)
 * and converts operation arguments from YAML and into text. Searches by name climb from a type
 * towards its bases, so a type's own entry hides a base entry of the same name, while field lists
 * and checks start at the root base. The registry owns the TypeInfo objects and indexes them by
 * name and by C++ type with raw pointers.
 */
#include "platform/reflect/type_info.h"

#include <fmt/format.h>

#include "platform/reflect/bind.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace gemar {

const char* ArgKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "nothing";
    case ArgKind::Bool: return "true or false";
    case ArgKind::Int: return "a whole number";
    case ArgKind::Float: return "a number";
    case ArgKind::String: return "a text";
    case ArgKind::Object: return "an object";
  }
  // Reached for a value outside the enumerators; without a default case, compilers can warn when a
  // new kind is left out above.
  return "?";
}

// The result points into the type's own vector, so adding fields to that type afterwards can leave
// it dangling.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (auto* t = this; t; t = t->base)
    for (auto& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view op) const {
  for (auto* t = this; t; t = t->base)
    for (auto& o : t->ops)
      if (o.name == op) return &o;
  return nullptr;
}

// The whole base chain is tried for the wanted form before falling back, so a base's one-argument
// form beats a derived form without one. The fallback may return the other form, so check `arg`
// before calling.
const OpInfo* TypeInfo::FindOp(std::string_view op, bool withArg) const {
  for (auto* t = this; t; t = t->base)
    for (auto& o : t->ops)
      if (o.name == op && (o.arg != ArgKind::None) == withArg) return &o;
  return FindOp(op);
}

// Types are compared by address, so both must come from the same registry.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (auto* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const FieldInfo*> out = base ? base->AllFields() : std::vector<const FieldInfo*>{};
  for (auto& f : fields) out.push_back(&f);
  return out;
}

void TypeInfo::RunChecks(const Component& c, CheckContext& ctx) const {
  if (base) base->RunChecks(c, ctx);
  for (auto& check : checks) check(c, ctx);
}

// Component has to go in first, because Insert looks it up as the starting base of the other types
// and at() throws when it is absent.
TypeRegistry::TypeRegistry() { Add<Component>("Component"); }

TypeInfo& TypeRegistry::Insert(std::string name, std::type_index cpp) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->cpp = cpp;
  if (cpp != std::type_index(typeid(Component))) info->base = byType_.at(typeid(Component));
  // The TypeInfo lives on the heap, so this reference and the pointers in both maps survive the
  // move and later growth of types_.
  TypeInfo& ref = *info;
  types_.push_back(std::move(info));
  byName_[name] = &ref;
  byType_[cpp] = &ref;
  return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(std::type_index t) const {
  auto it = byType_.find(t);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

// For an object, `out` must stay where it is, still holding its handle, until deferred references
// resolve. The other kinds are complete on return and leave `out` untouched on failure.
bool ReadArg(ArgKind kind, const YAML::Node& n, Value& out, LoadContext& ctx) {
  switch (kind) {
    case ArgKind::None:
      ctx.Error(n, "this operation takes no argument");
      return false;
    case ArgKind::Bool: { bool v; if (!Codec<bool>::Read(n, v, ctx)) return false; out = v; return true; }
    case ArgKind::Int: { int v; if (!Codec<int>::Read(n, v, ctx)) return false; out = v; return true; }
    case ArgKind::Float: { float v; if (!Codec<float>::Read(n, v, ctx)) return false; out = v; return true; }
    case ArgKind::String: { std::string v; if (!Codec<std::string>::Read(n, v, ctx)) return false; out = v; return true; }
    case ArgKind::Object: {
      // The handle is filled in once the tree exists, so it is read in place.
      out = Handle<GameObject>{};
      return Codec<Handle<GameObject>>::Read(n, std::get<Handle<GameObject>>(out), ctx);
    }
  }
  return false;
}

std::string ValueText(const Value& v) {
  struct {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    // Gives the shortest text that reads back as the same float: 0.1f becomes "0.1", where
    // std::to_string would give "0.100000".
    std::string operator()(float f) const { return fmt::format("{}", f); }
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(const Handle<GameObject>& h) const { return h ? h->Path() : "null"; }
  } visit;
  return std::visit(visit, v);
}

}  // namespace gemar

namespace gemar {

std::vector<std::string> TypeInfo::SettableFieldNames() const {
  std::vector<std::string> names;
  for (const FieldInfo* f : AllFields())
    if (!f->readOnly) names.push_back(f->name);
  return names;
}

// A name bound both with and without an argument appears twice.
std::vector<std::string> TypeInfo::OpNames() const {
  std::vector<std::string> names;
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& op : t->ops) names.push_back(op.name);
  return names;
}

std::vector<std::string> TypeRegistry::AddableNames() const {
  std::vector<std::string> names;
  // An empty `create` means the type has no factory, so a scene could not add it.
  for (const auto& t : types_)
    if (t->create) names.push_back(t->name);
  return names;
}

}  // namespace gemar
