#include "platform/render/pattern.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gemar {

namespace {

using math::kPi;

// The pattern's own generator, so that drawing a texture never moves the
// engine's random sequence (traces stay the same whatever is drawn).
class Xorshift {
 public:
  explicit Xorshift(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {
    for (int i = 0; i < 4; ++i) Next();
  }
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  float Value() { return static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24); }  // 0 ≤ x < 1

 private:
  uint32_t s_;
};

// A picture in uv space: (0, 0) at the lower left. A mark is a colour and how
// much it covers; painting sets the pixel (later marks lie over earlier ones).
struct Canvas {
  int size;
  std::vector<Color> px;  // rgb and coverage, row 0 at v = 0
  explicit Canvas(int s) : size(s), px(static_cast<size_t>(s) * s, Color(0)) {}
  float Pixel() const { return 1.0f / static_cast<float>(size); }
  Vec2 Uv(int x, int y) const { return {(static_cast<float>(x) + 0.5f) * Pixel(), (static_cast<float>(y) + 0.5f) * Pixel()}; }
  // Lays colour `c` over the pixel by `cover` (0…1, an edge's anti-aliasing).
  void Over(int x, int y, Color c, float cover) {
    x = ((x % size) + size) % size;  // marks wrap round, so textures tile
    y = ((y % size) + size) % size;
    Color& p = px[static_cast<size_t>(y) * size + x];
    float a = std::clamp(cover, 0.0f, 1.0f) * c.a;
    p = Color(glm::mix(Vec3(p), Vec3(c), a), p.a + a * (1 - p.a));
  }
};

// Coverage of a mark whose edge is `d` uv units away (inside when negative).
float Edge(float d, float pixel) { return std::clamp(0.5f - d / (1.5f * pixel), 0.0f, 1.0f); }

Color ColorAt(const Pattern& p, size_t i) { return p.colors.empty() ? Color(0, 0, 0, 1) : p.colors[i % p.colors.size()]; }

void Stripes(const Pattern& p, Canvas& c) {
  for (int y = 0; y < c.size; ++y)
    for (int x = 0; x < c.size; ++x) {
      Vec2 uv = c.Uv(x, y);
      float t = (p.direction == PatternDirection::U ? uv.x : uv.y) * static_cast<float>(p.count);
      float f = t - std::floor(t);
      // Distance to the stripe's edges, in uv units: the first half of each period is marked.
      float d = (std::abs(f - 0.25f) - 0.25f) / static_cast<float>(p.count);
      c.Over(x, y, ColorAt(p, static_cast<size_t>(std::floor(t))), Edge(d, c.Pixel()));
    }
}

void Disc(Canvas& c, Vec2 centre, float radius, Color color) {
  int lo = static_cast<int>(std::floor((centre.x - radius) * c.size)) - 2, hi = static_cast<int>(std::ceil((centre.x + radius) * c.size)) + 2;
  int bottom = static_cast<int>(std::floor((centre.y - radius) * c.size)) - 2, top = static_cast<int>(std::ceil((centre.y + radius) * c.size)) + 2;
  for (int y = bottom; y <= top; ++y)
    for (int x = lo; x <= hi; ++x) c.Over(x, y, color, Edge(glm::length(c.Uv(x, y) - centre) - radius, c.Pixel()));
}

void Spots(const Pattern& p, Canvas& c) {
  Xorshift rng(p.seed);
  float base = 0.35f / std::sqrt(static_cast<float>(p.count));
  for (int i = 0; i < p.count; ++i) {
    Vec2 centre{rng.Value(), rng.Value()};
    float r = base * (0.7f + 0.6f * rng.Value());
    Disc(c, centre, r, ColorAt(p, 0));
    if (p.colors.size() > 1) Disc(c, centre, r * 0.45f, p.colors[1]);
  }
}

// Veins fan out from the root of a wing (u = 0, the middle of v) to its edge,
// and a margin runs round the outer edges; a second colour dots the margin.
void Veins(const Pattern& p, Canvas& c) {
  float margin = 0.08f, width = 0.01f;
  Vec2 root{0, 0.5f};
  for (int y = 0; y < c.size; ++y)
    for (int x = 0; x < c.size; ++x) {
      Vec2 uv = c.Uv(x, y);
      Vec2 d = uv - root;
      float best = 1e9f;
      for (int i = 0; i < p.count; ++i) {
        float a = p.count == 1 ? 0 : -1.25f + 2.5f * static_cast<float>(i) / static_cast<float>(p.count - 1);
        Vec2 dir{std::cos(a), std::sin(a)};
        float along = glm::dot(d, dir);
        if (along < 0) continue;
        best = std::min(best, std::abs(d.x * dir.y - d.y * dir.x));
      }
      // Veins are thicker by the root.
      float w = width * (1.6f - 0.8f * std::min(glm::length(d), 1.0f));
      float edge = std::min({1 - uv.x, uv.y, 1 - uv.y});
      float cover = std::max(Edge(best - w, c.Pixel()), Edge(edge - margin, c.Pixel()));
      c.Over(x, y, ColorAt(p, 0), cover);
    }
  if (p.colors.size() < 2) return;
  int dots = std::max(4, p.count * 2);
  for (int i = 0; i < dots; ++i) {
    float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(dots);
    float r = margin * 0.3f;
    Disc(c, {1 - margin / 2, t}, r, p.colors[1]);
    Disc(c, {t, margin / 2}, r, p.colors[1]);
    Disc(c, {t, 1 - margin / 2}, r, p.colors[1]);
  }
}

// Rows of overlapping round scales, each outlined in the first colour and
// filled with the second (shaded a little by the seed), or with the material colour.
void Scales(const Pattern& p, Canvas& c) {
  Xorshift rng(p.seed);
  float h = 1.0f / static_cast<float>(p.count), r = 0.62f * h;
  for (int row = p.count; row >= 0; --row)
    for (int col = 0; col < p.count; ++col) {
      Vec2 centre{(static_cast<float>(col) + (row % 2 ? 0.5f : 0.0f)) * h, static_cast<float>(row) * h};
      float shade = 0.75f + 0.25f * rng.Value();
      Color fill = p.colors.size() > 1 ? Color(Vec3(p.colors[1]) * shade, p.colors[1].a) : Color(0);
      int lo = static_cast<int>(std::floor((centre.x - r) * c.size)) - 2, hi = static_cast<int>(std::ceil((centre.x + r) * c.size)) + 2;
      int bottom = static_cast<int>(std::floor((centre.y - r) * c.size)) - 2, top = static_cast<int>(std::ceil((centre.y + r) * c.size)) + 2;
      for (int y = bottom; y <= top; ++y)
        for (int x = lo; x <= hi; ++x) {
          Vec2 uv = c.Uv(x, y);
          if (uv.y < centre.y) continue;  // the lower half lies under the next row
          float d = glm::length(uv - centre) - r;
          float inside = Edge(d, c.Pixel());
          if (inside <= 0) continue;
          // A scale hides what lies under it, then gets its outline.
          int wx = ((x % c.size) + c.size) % c.size, wy = ((y % c.size) + c.size) % c.size;
          Color& px = c.px[static_cast<size_t>(wy) * c.size + wx];
          px = glm::mix(px, Color(Vec3(fill), fill.a), inside);
          c.Over(x, y, ColorAt(p, 0), Edge(std::abs(d + r * 0.06f) - r * 0.06f, c.Pixel()));
        }
    }
}

// From the material colour (where u or v is 0) through the colours in turn.
void Gradient(const Pattern& p, Canvas& c) {
  auto stops = static_cast<float>(std::max<size_t>(1, p.colors.size()));
  for (int y = 0; y < c.size; ++y)
    for (int x = 0; x < c.size; ++x) {
      Vec2 uv = c.Uv(x, y);
      float t = (p.direction == PatternDirection::U ? uv.x : uv.y) * stops;
      auto i = static_cast<size_t>(std::min(std::floor(t), stops - 1));
      float f = t - static_cast<float>(i);
      if (i == 0) c.Over(x, y, ColorAt(p, 0), f);
      else c.Over(x, y, glm::mix(p.colors[i - 1], p.colors[i], f), 1);
    }
}

}  // namespace

std::string Pattern::Key() const {
  std::string key = fmt::format("{} {} {} {}", static_cast<int>(kind), count, seed, static_cast<int>(direction));
  for (Color col : colors) key += fmt::format(" {} {} {} {}", col.r, col.g, col.b, col.a);
  return key;
}

std::vector<uint8_t> DrawPattern(const Pattern& pattern, int size) {
  Canvas c(size);
  switch (pattern.kind) {
    case PatternKind::None: break;
    case PatternKind::Stripes: Stripes(pattern, c); break;
    case PatternKind::Spots: Spots(pattern, c); break;
    case PatternKind::Veins: Veins(pattern, c); break;
    case PatternKind::Scales: Scales(pattern, c); break;
    case PatternKind::Gradient: Gradient(pattern, c); break;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Color& p = c.px[static_cast<size_t>(y) * size + x];
      uint8_t* out = &rgba[(static_cast<size_t>(size - 1 - y) * size + x) * 4];
      out[0] = byte(p.r), out[1] = byte(p.g), out[2] = byte(p.b), out[3] = byte(p.a);
    }
  return rgba;
}

bool Codec<Pattern>::Read(const YAML::Node& n, Pattern& p, LoadContext& ctx) {
  if (!n.IsMap() || !n["kind"]) {
    ctx.Error(n, "expected a pattern {kind: stripes, colors: [[r, g, b, a]], count: 6}");
    return false;
  }
  p = Pattern{};
  bool ok = true;
  for (auto kv : n) {
    std::string key = kv.first.as<std::string>("");
    const YAML::Node& v = kv.second;
    if (key == "kind") ok &= Codec<PatternKind>::Read(v, p.kind, ctx);
    else if (key == "colors") ok &= Codec<std::vector<Color>>::Read(v, p.colors, ctx);
    else if (key == "count") ok &= Codec<int>::Read(v, p.count, ctx);
    else if (key == "seed") ok &= Codec<uint32_t>::Read(v, p.seed, ctx);
    else if (key == "direction") ok &= Codec<PatternDirection>::Read(v, p.direction, ctx);
    else {
      ctx.Error(kv.first, "unknown pattern key \"" + key + "\" (kind, colors, count, seed, direction)");
      ok = false;
    }
  }
  if (ok && (p.count < 1 || p.count > 64)) {
    ctx.Error(n["count"], "pattern count must be 1 to 64");
    ok = false;
  }
  return ok;
}

YAML::Node Codec<Pattern>::Write(const Pattern& p) {
  if (p.kind == PatternKind::None) return YAML::Node(YAML::NodeType::Null);
  YAML::Node n;
  n["kind"] = Codec<PatternKind>::Write(p.kind);
  n["colors"] = Codec<std::vector<Color>>::Write(p.colors);
  n["count"] = p.count;
  n["seed"] = p.seed;
  n["direction"] = Codec<PatternDirection>::Write(p.direction);
  return n;
}

}  // namespace gemar
