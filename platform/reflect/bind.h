// How a component type describes itself. Each type has one static function,
//   static void Bind(TypeBuilder<MyType>& t) {
//     t.Field("speed", &MyType::speed);          // set in the scene
//     t.State("counter", &MyType::counter);      // working state: read-only
//     t.Op("SelectLevel", &MyType::SelectLevel); // callable by name, 0 or 1 argument
//   }
// and its folder's Register…(TypeRegistry&) calls registry.Add<MyType>("MyType").
#pragma once

#include <type_traits>

#include "platform/reflect/codec.h"
#include "platform/reflect/type_info.h"
#include "platform/run/routine.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/handle_codec.h"

namespace gemar {

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, GameObject*>) return ArgKind::Object;
  else static_assert(sizeof(A) == 0, "operations take bool, int, float, std::string or GameObject*");
}

// The argument of a call converted to the operation's parameter type; a missing
// or mismatched argument gives the type's zero value.
template <class A>
std::decay_t<A> ArgAs(const Value& v) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, GameObject*>) {
    auto* h = std::get_if<Handle<GameObject>>(&v);
    return h ? h->get() : nullptr;
  } else if constexpr (std::is_same_v<D, float>) {
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    auto* f = std::get_if<float>(&v);
    return f ? *f : 0.0f;
  } else {
    auto* p = std::get_if<D>(&v);
    return p ? *p : D{};
  }
}

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(TypeInfo& info, TypeRegistry& registry) : info_(info), registry_(registry) {}

  // Inherit the fields and operations of a registered base type.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = &registry_.template Of<B>();
    return *this;
  }

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) { return Add(std::move(name), member, false, false); }
  // A field that must be set in the scene (`gemar check` reports it).
  template <class M>
  TypeBuilder& Required(std::string name, M T::*member) { return Add(std::move(name), member, false, true); }
  // Private working state: visible to dumps and expects, never set by a scene.
  template <class M>
  TypeBuilder& State(std::string name, M T::*member) { return Add(std::move(name), member, true, false); }

  // Working state the type works out when asked (dumps and expects read it).
  template <class M>
  TypeBuilder& State(std::string name, M (T::*get)() const) {
    FieldInfo f;
    f.name = std::move(name);
    f.readOnly = true;
    f.read = [](Component&, const YAML::Node&, LoadContext&) { return false; };
    f.write = [get](const Component& c) { return Codec<M>::Write((static_cast<const T&>(c).*get)()); };
    f.copy = [](Component&, const Component&, const Remap&) {};
    f.isSet = [](const Component&) { return true; };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field read and written through the type's own functions.
  template <class M>
  TypeBuilder& Property(std::string name, M (T::*get)() const, void (T::*set)(M)) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [get, set](Component& c, const YAML::Node& n, LoadContext& ctx) {
      M v = (static_cast<T&>(c).*get)();
      if (!Codec<M>::Read(n, v, ctx)) return false;
      (static_cast<T&>(c).*set)(v);
      return true;
    };
    f.write = [get](const Component& c) { return Codec<M>::Write((static_cast<const T&>(c).*get)()); };
    f.copy = [get, set](Component& d, const Component& s, const Remap&) {
      (static_cast<T&>(d).*set)((static_cast<const T&>(s).*get)());
    };
    f.isSet = [](const Component&) { return true; };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class R, class... A>
  TypeBuilder& Op(std::string name, R (T::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "operations take zero or one argument");
    return AddOp<A...>(std::move(name), [fn](T& self, auto&&... a) { return (self.*fn)(a...); });
  }
  // An operation that is a callable on the component rather than a member:
  //   t.Op("GoHome", [](T& self) { ... });            // no argument
  //   t.Op<int>("SelectLevel", [](T& self, int n) { ... });
  template <class... A, class F>
    requires(sizeof...(A) <= 1 && std::is_invocable_v<F, T&, A...>)
  TypeBuilder& Op(std::string name, F fn) {
    return AddOp<A...>(std::move(name), std::move(fn));
  }

  // Runs this type's per-frame steps before (negative) or after (positive) the
  // default order 0, inherited by nothing: each type sets its own.
  TypeBuilder& ExecutionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }

  // A scene-check rule of this type (Godot's configuration warnings).
  TypeBuilder& Check(std::function<void(const T&, CheckContext&)> rule) {
    info_.checks.push_back([rule](const Component& c, CheckContext& ctx) { rule(static_cast<const T&>(c), ctx); });
    return *this;
  }

 private:
  template <class M>
  TypeBuilder& Add(std::string name, M T::*member, bool readOnly, bool required) {
    FieldInfo f;
    f.name = std::move(name);
    f.readOnly = readOnly;
    f.required = required;
    f.read = [member](Component& c, const YAML::Node& n, LoadContext& ctx) {
      return Codec<M>::Read(n, static_cast<T&>(c).*member, ctx);
    };
    f.write = [member](const Component& c) { return Codec<M>::Write(static_cast<const T&>(c).*member); };
    f.copy = [member](Component& d, const Component& s, const Remap& r) {
      Codec<M>::Copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member, r);
    };
    f.isSet = [member](const Component& c) { return Codec<M>::IsSet(static_cast<const T&>(c).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Binds `fn(self, argument...)` under `name`; a routine it returns is started under that name.
  template <class... A, class F>
  TypeBuilder& AddOp(std::string name, F fn) {
    OpInfo op;
    op.name = name;
    if constexpr (sizeof...(A) == 1) op.arg = ArgKindOf<A...>();
    op.call = [fn = std::move(fn), name](Component& c, const Value& v) {
      T& self = static_cast<T&>(c);
      if constexpr (std::is_same_v<std::invoke_result_t<F, T&, A...>, Routine>) {
        self.StartCoroutine(fn(self, ArgAs<A>(v)...), name);
      } else {
        fn(self, ArgAs<A>(v)...);
      }
    };
    info_.ops.push_back(std::move(op));
    return *this;
  }

  TypeInfo& info_;
  TypeRegistry& registry_;
};

// Whether T overrides a step of Component: `&T::Update` names Component's own
// function unless T or a base between them declares one. A step that is not
// public cannot be looked at from here and counts as overridden.
#define GEMAR_OWNS_STEP(Step)                                                            \
  template <class T>                                                                     \
  constexpr bool Owns##Step() {                                                          \
    if constexpr (requires { &T::Step; })                                                \
      return !std::is_same_v<decltype(&T::Step), void (Component::*)()>;                 \
    else                                                                                 \
      return true;                                                                       \
  }
GEMAR_OWNS_STEP(FixedUpdate)
GEMAR_OWNS_STEP(Update)
GEMAR_OWNS_STEP(LateUpdate)
GEMAR_OWNS_STEP(OnGUI)
#undef GEMAR_OWNS_STEP

// The contact notifications T handles, by the same rule as the steps above.
template <class T>
constexpr unsigned ContactHandlersOf() {
  unsigned bits = 0;
#define GEMAR_HANDLES(fn, arg, bit)                                                                   \
  if constexpr (requires { &T::fn; }) {                                                               \
    if constexpr (!std::is_same_v<decltype(&T::fn), void (Component::*)(arg)>) bits |= bit;          \
  } else {                                                                                            \
    bits |= bit;                                                                                      \
  }
  GEMAR_HANDLES(OnTriggerEnter, Collider&, kOnTriggerEnter)
  GEMAR_HANDLES(OnTriggerStay, Collider&, kOnTriggerStay)
  GEMAR_HANDLES(OnTriggerExit, Collider&, kOnTriggerExit)
  GEMAR_HANDLES(OnCollisionEnter, const Collision&, kOnCollisionEnter)
  GEMAR_HANDLES(OnCollisionStay, const Collision&, kOnCollisionStay)
  GEMAR_HANDLES(OnCollisionExit, const Collision&, kOnCollisionExit)
#undef GEMAR_HANDLES
  return bits;
}

template <class T>
TypeInfo& TypeRegistry::Add(std::string name) {
  TypeInfo& info = Insert(std::move(name), typeid(T));
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
  info.fixedUpdate = OwnsFixedUpdate<T>();
  info.update = OwnsUpdate<T>();
  info.lateUpdate = OwnsLateUpdate<T>();
  info.onGUI = OwnsOnGUI<T>();
  info.contacts = ContactHandlersOf<T>();
  TypeBuilder<T> builder(info, *this);
  T::Bind(builder);
  return info;
}

}  // namespace gemar
