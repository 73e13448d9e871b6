// How a field's value is read from a scene file, written to a dump, copied when
// an object is cloned, and told set or unset. One Codec per value type; types
// of other modules (handles, clips, enums) specialise it next to their definition.
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/reflect/load_context.h"

namespace gemar {

template <class T, class Enable = void>
struct Codec;

// Shared defaults: plain copy, always set.
template <class T>
struct PlainCodec {
  static void Copy(T& dst, const T& src, const Remap&) { dst = src; }
  static bool IsSet(const T&) { return true; }
};

template <class T>
bool ReadScalar(const YAML::Node& n, T& out, LoadContext& ctx, const char* what) {
  if (!n.IsScalar()) {
    ctx.Error(n, std::string("expected ") + what);
    return false;
  }
  try {
    out = n.as<T>();
    return true;
  } catch (const YAML::Exception&) {
    ctx.Error(n, std::string("expected ") + what + ", found \"" + n.Scalar() + "\"");
    return false;
  }
}

template <>
struct Codec<bool> : PlainCodec<bool> {
  static bool Read(const YAML::Node& n, bool& v, LoadContext& c) { return ReadScalar(n, v, c, "true or false"); }
  static YAML::Node Write(const bool& v) { return YAML::Node(v); }
};
template <>
struct Codec<int> : PlainCodec<int> {
  static bool Read(const YAML::Node& n, int& v, LoadContext& c) { return ReadScalar(n, v, c, "a whole number"); }
  static YAML::Node Write(const int& v) { return YAML::Node(v); }
};
// Unsigned 32-bit numbers (particle seeds): 0 … 4,294,967,295.
template <>
struct Codec<uint32_t> : PlainCodec<uint32_t> {
  static bool Read(const YAML::Node& n, uint32_t& v, LoadContext& c) {
    int64_t wide = 0;
    if (!ReadScalar(n, wide, c, "a whole number from 0 to 4294967295")) return false;
    if (wide < 0 || wide > int64_t{4294967295}) {
      c.Error(n, "expected a whole number from 0 to 4294967295, found " + n.Scalar());
      return false;
    }
    v = static_cast<uint32_t>(wide);
    return true;
  }
  static YAML::Node Write(const uint32_t& v) { return YAML::Node(v); }
};
template <>
struct Codec<float> : PlainCodec<float> {
  static bool Read(const YAML::Node& n, float& v, LoadContext& c) { return ReadScalar(n, v, c, "a number"); }
  static YAML::Node Write(const float& v) { return YAML::Node(v); }
};
template <>
struct Codec<double> : PlainCodec<double> {
  static bool Read(const YAML::Node& n, double& v, LoadContext& c) { return ReadScalar(n, v, c, "a number"); }
  static YAML::Node Write(const double& v) { return YAML::Node(v); }
};
template <>
struct Codec<std::string> : PlainCodec<std::string> {
  static bool Read(const YAML::Node& n, std::string& v, LoadContext& c) { return ReadScalar(n, v, c, "a text"); }
  static YAML::Node Write(const std::string& v) { return YAML::Node(v); }
};

// Fixed-size float vectors: [x, y], [x, y, z], [r, g, b, a].
template <int N>
struct VecCodec : PlainCodec<glm::vec<N, float>> {
  using V = glm::vec<N, float>;
  static bool Read(const YAML::Node& n, V& v, LoadContext& c) {
    if (!n.IsSequence() || n.size() != static_cast<size_t>(N)) {
      c.Error(n, "expected a list of " + std::to_string(N) + " numbers");
      return false;
    }
    V out;
    for (int i = 0; i < N; ++i)
      if (!Codec<float>::Read(n[i], out[i], c)) return false;
    v = out;
    return true;
  }
  static YAML::Node Write(const V& v) {
    YAML::Node n(YAML::NodeType::Sequence);
    n.SetStyle(YAML::EmitterStyle::Flow);
    for (int i = 0; i < N; ++i) n.push_back(v[i]);
    return n;
  }
};
template <> struct Codec<Vec2> : VecCodec<2> {};
template <> struct Codec<Vec3> : VecCodec<3> {};
template <> struct Codec<Vec4> : VecCodec<4> {};
// Rotations as scenes write them: Euler degrees [x, y, z].
template <>
struct Codec<Quat> : PlainCodec<Quat> {
  static bool Read(const YAML::Node& n, Quat& q, LoadContext& c) {
    Vec3 degrees;
    if (!Codec<Vec3>::Read(n, degrees, c)) return false;
    q = math::Euler(degrees);
    return true;
  }
  static YAML::Node Write(const Quat& q) { return Codec<Vec3>::Write(math::ToEuler(q)); }
};

template <class T>
struct Codec<std::vector<T>> {
  static bool Read(const YAML::Node& n, std::vector<T>& v, LoadContext& c) {
    if (!n.IsSequence()) {
      c.Error(n, "expected a list");
      return false;
    }
    // Read in place: references inside the elements resolve later and keep
    // the addresses of the elements they fill.
    v.assign(n.size(), T{});
    bool ok = true;
    for (size_t i = 0; i < n.size(); ++i) ok = Codec<T>::Read(n[i], v[i], c) && ok;
    return ok;
  }
  static YAML::Node Write(const std::vector<T>& v) {
    YAML::Node n(YAML::NodeType::Sequence);
    n.SetStyle(YAML::EmitterStyle::Flow);
    for (auto& e : v) n.push_back(Codec<T>::Write(e));
    return n;
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const Remap& r) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) Codec<T>::Copy(dst[i], src[i], r);
  }
  static bool IsSet(const std::vector<T>& v) { return !v.empty(); }
};

// Enumerations read and write by name. A type opts in with
//   template <> struct EnumNames<MyEnum> { static constexpr std::pair<MyEnum, const char*> names[] = {...}; };
template <class E>
struct EnumNames;

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCodec<E> {
  static bool Read(const YAML::Node& n, E& v, LoadContext& c) {
    std::string s;
    if (!Codec<std::string>::Read(n, s, c)) return false;
    std::string known;
    for (auto& [value, name] : EnumNames<E>::names) {
      if (s == name) {
        v = value;
        return true;
      }
      known += std::string(known.empty() ? "" : ", ") + name;
    }
    c.Error(n, "unknown value \"" + s + "\" (one of: " + known + ")");
    return false;
  }
  static YAML::Node Write(const E& v) {
    for (auto& [value, name] : EnumNames<E>::names)
      if (value == v) return YAML::Node(std::string(name));
    return YAML::Node(static_cast<int>(v));
  }
};

template <class E>
const char* EnumName(E v) {
  for (auto& [value, name] : EnumNames<E>::names)
    if (value == v) return name;
  return "?";
}

}  // namespace gemar
