// Markings drawn by code: stripes, spots, veins, scales and gradients over a
// material's colour. A pattern is drawn into a square picture whose alpha is how
// much of the mark covers the material colour there (0: the colour shows).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/reflect/codec.h"

namespace gemar {

enum class PatternKind { None, Stripes, Spots, Veins, Scales, Gradient };
template <>
struct EnumNames<PatternKind> {
  static constexpr std::pair<PatternKind, const char*> names[] = {
      {PatternKind::None, "none"},     {PatternKind::Stripes, "stripes"}, {PatternKind::Spots, "spots"},
      {PatternKind::Veins, "veins"},   {PatternKind::Scales, "scales"},   {PatternKind::Gradient, "gradient"}};
};

enum class PatternDirection { U, V };
template <>
struct EnumNames<PatternDirection> {
  static constexpr std::pair<PatternDirection, const char*> names[] = {{PatternDirection::U, "u"}, {PatternDirection::V, "v"}};
};

struct Pattern {
  PatternKind kind = PatternKind::None;
  // The first is the main mark; further colours for second marks (a spot's
  // centre, the dots along a wing's border, the inside of scales, more gradient stops).
  std::vector<Color> colors;
  int count = 6;      // stripes, spots, veins or rows of scales
  uint32_t seed = 1;  // where spots fall, how scales are shaded
  PatternDirection direction = PatternDirection::U;  // stripes and gradients run along u or v

  bool operator==(const Pattern&) const = default;
  // The same text for the same pattern: what drawn pictures are cached by.
  std::string Key() const;
};

// The pattern drawn at size × size, RGBA with its first row at the top (v = 1).
std::vector<uint8_t> DrawPattern(const Pattern& pattern, int size);

// In a material: pattern: {kind: stripes, colors: [[r, g, b, a], ...], count: 6, seed: 1, direction: u}.
template <>
struct Codec<Pattern> : PlainCodec<Pattern> {
  static bool Read(const YAML::Node& n, Pattern& p, LoadContext& ctx);
  static YAML::Node Write(const Pattern& p);
  static bool IsSet(const Pattern& p) { return p.kind != PatternKind::None; }
};

}  // namespace gemar
