// Textured, coloured quads gathered and drawn in as few calls as possible: the
// canvas, glyphs, camera-facing ribbons and particle billboards all go through
// it. A change of texture (or of coverage/colour texture kind) flushes.
#pragma once

#include <string>
#include <vector>

#include "app/draw/gl.h"
#include "app/draw/shader.h"

namespace gemar {

// Makes a vertex array with a streamed vertex buffer for `maxQuads` quads of
// four `vertexSize`-byte vertices and a fixed index buffer of two triangles per
// quad; leaves the array bound, for the caller's attribute layout.
void MakeQuadBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo, unsigned maxQuads, size_t vertexSize);

struct QuadVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;
  bool ok() const { return shader_.ok(); }
  const std::string& error() const { return error_; }

  // Starts a run of quads in the given space (clip = matrix × position).
  void Begin(const Mat4& matrix);
  // `coverage`: the texture's red channel is the alpha (glyph atlases).
  void SetTexture(GLuint texture, bool coverage = false);
  // Corners in order around the quad; uv (0,0) is the first corner's.
  void Add(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d);
  // An axis-aligned rectangle (x, y, w, h) at depth z with a uv rectangle (u0, v0, u1, v1).
  void AddRect(Vec4 rect, Vec4 uv, Color color, float z = 0);
  void Flush();

 private:
  Shader shader_;
  std::string error_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint texture_ = 0;
  bool coverage_ = false;
  Mat4 matrix_{1};
  std::vector<QuadVertex> vertices_;
};

}  // namespace gemar
