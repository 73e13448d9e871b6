/*
 * Queues textured, coloured quads on the CPU and streams them to the GPU in batches. Begin and
 * SetTexture fix the state for the quads that follow, Add queues four vertices, and Flush uploads,
 * draws and empties the queue. Blend and depth state is left to the caller, who must flush before
 * changing it.
 */
#include "app/draw/quad_batch.h"

#include <cstddef>

namespace gemar {

namespace {

constexpr size_t kMaxQuads = 8192;

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 matrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = uv;
  vColor = color;
  gl_Position = matrix * vec4(position, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D tex;
uniform int coverage;
out vec4 fragColor;
void main() {
  vec4 t = texture(tex, vUv);
  fragColor = coverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace

QuadBuffers::QuadBuffers(unsigned maxQuads, size_t vertexSize) : vertexSize_(vertexSize) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(maxQuads * 4 * vertexSize), nullptr, GL_STREAM_DRAW);
  std::vector<unsigned> indices;
  indices.reserve(maxQuads * 6);
  // Quad 1, for example, gets indices 4, 5, 6 and 4, 6, 7: two triangles sharing the diagonal from
  // its first corner to its third.
  for (unsigned q = 0; q < maxQuads; ++q)
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + i);
  // Bound while the vertex array is bound, so the array remembers this index buffer and Draw need
  // not bind it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(), GL_STATIC_DRAW);
}

QuadBuffers::~QuadBuffers() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
}

// `count` may be at most four times the constructor's maxQuads, the size of the storage; 8
// vertices draw 12 indices.
void QuadBuffers::Draw(const void* vertices, size_t count) const {
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * vertexSize_), vertices);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

// buffers_ is built before this body runs and leaves its vertex array bound, so the attribute
// calls below are recorded in it.
QuadBatch::QuadBatch() : buffers_(kMaxQuads, sizeof(QuadVertex)) {
  shader_.Build("quads", kVertex, kFragment, error_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<void*>(offsetof(QuadVertex, color)));
  glBindVertexArray(0);
}

void QuadBatch::Begin(const Mat4& matrix) {
  Flush();
  matrix_ = matrix;
}

void QuadBatch::SetTexture(GLuint texture, bool coverage) {
  if (texture == texture_ && coverage == coverage_) return;
  // Queued quads still need the old texture and mode, so they are drawn before either changes.
  Flush();
  texture_ = texture;
  coverage_ = coverage;
}

void QuadBatch::Add(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d) {
  // The queue grows in fours, so it meets the limit of 32768 vertices exactly and never outgrows
  // the buffer.
  if (vertices_.size() >= kMaxQuads * 4) Flush();
  vertices_.insert(vertices_.end(), {a, b, c, d});
}

void QuadBatch::AddRect(Vec4 r, Vec4 uv, Color color, float z) {
  Add({{r.x, r.y, z}, {uv.x, uv.y}, color}, {{r.x + r.z, r.y, z}, {uv.z, uv.y}, color},
      {{r.x + r.z, r.y + r.w, z}, {uv.z, uv.w}, color}, {{r.x, r.y + r.w, z}, {uv.x, uv.w}, color});
}

void QuadBatch::Flush() {
  // Without a working shader the queue is dropped, so it cannot pile up.
  if (vertices_.empty() || !shader_.ok()) {
    vertices_.clear();
    return;
  }
  shader_.Use();
  shader_.Set("matrix", matrix_);
  shader_.Set("tex", 0);
  shader_.Set("coverage", coverage_ ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  buffers_.Draw(vertices_.data(), vertices_.size());
  vertices_.clear();
}

}  // namespace gemar
