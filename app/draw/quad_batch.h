// Textured, coloured quads gathered and drawn in as few calls as possible: the
// canvas, glyphs, camera-facing ribbons and particle billboards all go through
// it. A change of texture (or of coverage/colour texture kind) flushes.
#pragma once

#include <string>
#include <vector>

#include "app/draw/gl.h"
#include "app/draw/shader.h"

namespace gemar {

// A vertex array with a streamed vertex buffer for `maxQuads` quads of four
// `vertexSize`-byte vertices and a fixed index buffer of two triangles per
// quad. Made with the array left bound, for the owner's attribute layout.
class QuadBuffers {
 public:
  QuadBuffers(unsigned maxQuads, size_t vertexSize);
  ~QuadBuffers();
  QuadBuffers(const QuadBuffers&) = delete;
  QuadBuffers& operator=(const QuadBuffers&) = delete;
  // Draws the first `count` vertices (whole quads) with the program in use.
  void Draw(const void* vertices, size_t count) const;

 private:
  size_t vertexSize_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
};

struct QuadVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

class QuadBatch {
 public:
  QuadBatch();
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
  QuadBuffers buffers_;
  GLuint texture_ = 0;
  bool coverage_ = false;
  Mat4 matrix_{1};
  std::vector<QuadVertex> vertices_;
};

}  // namespace gemar
