// The type registry: every component type describes itself once — its fields
// and its public operations by name — and the scene loader, listener bindings,
// by-name sends, delayed calls, dumps and the scene checker all read that table.
// See bind.h for how a type fills it in.
#pragma once

#include <yaml-cpp/yaml.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/reflect/load_context.h"
#include "platform/reflect/value.h"

namespace gemar {

class Component;
class GameObject;
class TypeRegistry;
template <class T>
class TypeBuilder;

// Problems found by `gemar check`, beyond what loading a file reports.
class CheckContext {
 public:
  virtual ~CheckContext() = default;
  virtual void Problem(const Component& at, const std::string& message) = 0;
  // Whether a scene load target (path or bare name) names a scene of the build list.
  virtual bool SceneExists(const std::string& pathOrName) const = 0;
  // The build index of the scene being checked.
  virtual int BuildIndex() const = 0;
  virtual int BuildCount() const = 0;
  // Every object of the scene being checked (parents before children), for
  // rules that look across the scene; nullptr when the checker has no scene
  // to offer, and such rules then stay quiet.
  virtual const std::vector<std::unique_ptr<GameObject>>* SceneObjects() const { return nullptr; }
  // Whether a file exists under assets/ (a plain relative path); true when the
  // checker has no assets folder to look in, and such rules then stay quiet.
  virtual bool AssetExists(const std::string& relative) const { return true; }
};

enum ContactHandler : unsigned {
  kOnTriggerEnter = 1 << 0,
  kOnTriggerStay = 1 << 1,
  kOnTriggerExit = 1 << 2,
  kOnCollisionEnter = 1 << 3,
  kOnCollisionStay = 1 << 4,
  kOnCollisionExit = 1 << 5,
};

struct FieldInfo {
  std::string name;
  bool readOnly = false;  // private working state: dumps and expects read it, scenes cannot set it
  bool required = false;  // `gemar check` reports it when unset
  std::function<bool(Component&, const YAML::Node&, LoadContext&)> read;
  std::function<YAML::Node(const Component&)> write;
  std::function<void(Component&, const Component&, const Remap&)> copy;
  std::function<bool(const Component&)> isSet;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Value&)> call;
};

class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  std::type_index cpp = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  // Which per-frame steps the type has of its own; the world calls a step
  // only on the components whose type has it.
  bool fixedUpdate = true, update = true, lateUpdate = true, onGUI = true;
  // Which contact notifications the type handles (ContactHandler bits); the
  // physics calls no component whose type leaves one to Component's empty default.
  unsigned contacts = ~0u;
  // Where the type's per-frame steps run among the others': lower first, 0 by
  // default; components of one order keep their scene order.
  int executionOrder = 0;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::vector<std::function<void(const Component&, CheckContext&)>> checks;

  // Own entries first, then the base type's.
  const FieldInfo* FindField(std::string_view field) const;
  const OpInfo* FindOp(std::string_view op) const;
  // For a name bound twice, with and without an argument (an overload), the
  // form that takes one when `withArg`, the other otherwise; else as FindOp.
  const OpInfo* FindOp(std::string_view op, bool withArg) const;
  bool IsA(const TypeInfo& other) const;
  // Base fields first, in binding order.
  std::vector<const FieldInfo*> AllFields() const;
  // Names of the fields a scene can set, and of every operation (own and base), for suggestions.
  std::vector<std::string> SettableFieldNames() const;
  std::vector<std::string> OpNames() const;
  void RunChecks(const Component& c, CheckContext& ctx) const;
};

class TypeRegistry {
 public:
  TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;

  // Registers T under `name` and lets T::Bind describe it.
  template <class T>
  TypeInfo& Add(std::string name);

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Of(std::type_index t) const;
  template <class T>
  const TypeInfo& Of() const { return *Of(typeid(T)); }
  std::vector<const TypeInfo*> All() const;
  // Names of the types a scene can add to an object, for suggestions.
  std::vector<std::string> AddableNames() const;

 private:
  TypeInfo& Insert(std::string name, std::type_index cpp);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

// Converts a YAML value into an argument of the given kind (listener `arg:`).
bool ReadArg(ArgKind kind, const YAML::Node& n, Value& out, LoadContext& ctx);
std::string ValueText(const Value& v);

}  // namespace gemar
