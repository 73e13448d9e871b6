/*
 * Draws rounded rectangles and their shadows as batched quads. Add and AddShadow both go through
 * Quad, which stores size, radius and softness in each vertex, so rectangles of different shapes
 * can share one draw call. A new matrix, a new texture or a full queue flushes what is waiting
 * first.
 */
#include "app/draw/rounded_rects.h"

#include <algorithm>
#include <cstddef>

namespace gemar {

namespace {

constexpr size_t kMaxRects = 2048;

// Half size and shape are equal at a quad's four corners, so they pass through flat; `local` is
// interpolated to give each pixel its offset from the centre.
const char* kRoundedVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 local;
layout(location = 2) in vec2 halfSize;
layout(location = 3) in vec2 shape;
layout(location = 4) in vec2 uv;
layout(location = 5) in vec4 color;
uniform mat4 matrix;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec2 vShape;
out vec2 vUv;
out vec4 vColor;
void main() {
  vLocal = local;
  vHalf = halfSize;
  vShape = shape;
  vUv = uv;
  vColor = color;
  gl_Position = matrix * vec4(position, 0.0, 1.0);
}
)";

// The distance from a point to a rounded box (negative inside), in pixels:
// one pixel of antialiasing for a crisp edge, `soft` pixels either side for a shadow.
const char* kRoundedFragment = R"(#version 330 core
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec2 vShape;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D tex;
out vec4 fragColor;
float RoundedBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
  float d = RoundedBox(vLocal, vHalf, vShape.x);
  float soft = vShape.y;
  float cover = soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : clamp(0.5 - d, 0.0, 1.0);
  vec4 c = vColor * texture(tex, vUv);
  fragColor = vec4(c.rgb, c.a * cover);
}
)";

}  // namespace

RoundedRects::RoundedRects() : buffers_(kMaxRects, sizeof(Vertex)) {
  shader_.Build("rounded rectangles", kRoundedVertex, kRoundedFragment, error_);
  auto attribute = [](GLuint at, GLint size, size_t offset) {
    glEnableVertexAttribArray(at);
    glVertexAttribPointer(at, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
  };
  attribute(0, 2, offsetof(Vertex, position));
  attribute(1, 2, offsetof(Vertex, local));
  attribute(2, 2, offsetof(Vertex, half));
  attribute(3, 2, offsetof(Vertex, shape));
  attribute(4, 2, offsetof(Vertex, uv));
  attribute(5, 4, offsetof(Vertex, color));
  glBindVertexArray(0);
}

void RoundedRects::Begin(const Mat4& matrix) {
  Flush();
  matrix_ = matrix;
}

void RoundedRects::SetTexture(GLuint texture) {
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

// Softness 0 selects the crisp edge, whose alpha reaches zero half a pixel outside the rectangle,
// so growing by 1 is enough.
void RoundedRects::Add(Vec4 rect, float radius, Color color, Vec4 uv) { Quad(rect, radius, 0, color, uv, 1); }

// The minimum keeps softness above 0, which would mean a crisp edge. A blur of 8 fades from full 8
// pixels inside the edge to nothing 8 pixels outside, where the grown quad ends.
void RoundedRects::AddShadow(Vec4 rect, float radius, float blur, Color color) {
  Quad(rect, radius, std::max(blur, 0.5f), color, {0, 0, 0, 0}, blur);
}

// The quad reaches `grow` pixels past the rectangle so that its antialiased or
// blurred edge is not cut off; uv is extended to match.
void RoundedRects::Quad(Vec4 r, float radius, float soft, Color color, Vec4 uv, float grow) {
  // Besides skipping empty rectangles, this keeps the division by width and height below from
  // meeting zero.
  if (r.z <= 0 || r.w <= 0) return;
  if (vertices_.size() >= kMaxRects * 4) Flush();
  Vec2 half{r.z / 2, r.w / 2};
  // A 100 by 40 rectangle asked for radius 30 gets 20, which makes its short ends half circles.
  radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
  Vec2 centre{r.x + half.x, r.y + half.y};
  Vec2 g{grow, grow};
  // The uv covered by `grow` pixels: for width 100, u from 0 to 1 and grow 1 it is 0.01, so the
  // corners get -0.01 and 1.01 and the picture keeps its scale.
  Vec2 du = Vec2(uv.z - uv.x, uv.w - uv.y) / Vec2(r.z, r.w) * g;
  auto corner = [&](float sx, float sy) {
    Vec2 local{sx * (half.x + g.x), sy * (half.y + g.y)};
    Vec2 t{sx < 0 ? uv.x - du.x : uv.z + du.x, sy < 0 ? uv.y - du.y : uv.w + du.y};
    return Vertex{centre + local, local, half, {radius, soft}, t, color};
  };
  // Corners go around the quad, as the shared index buffer expects.
  vertices_.insert(vertices_.end(), {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)});
}

void RoundedRects::Flush() {
  if (vertices_.empty() || !shader_.ok()) {
    vertices_.clear();
    return;
  }
  shader_.Use();
  shader_.Set("matrix", matrix_);
  shader_.Set("tex", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  buffers_.Draw(vertices_.data(), vertices_.size());
  vertices_.clear();
}

}  // namespace gemar
