// Rounded rectangles and their soft shadows for the canvas's controls: each is
// one quad whose fragment shader measures the signed distance to the rounded
// edge, so corners are crisp at any size and a shadow is the same shape blurred.
// A textured rectangle (a sprite, an icon) is cut to the same rounded shape.
#pragma once

#include <string>
#include <vector>

#include "app/draw/gl.h"
#include "app/draw/quad_batch.h"
#include "app/draw/shader.h"

namespace gemar {

class RoundedRects {
 public:
  RoundedRects();
  RoundedRects(const RoundedRects&) = delete;
  RoundedRects& operator=(const RoundedRects&) = delete;
  bool ok() const { return shader_.ok(); }
  const std::string& error() const { return error_; }

  // Starts a run in the given space (pixels; clip = matrix × position).
  void Begin(const Mat4& matrix);
  // The texture the following rectangles show (the white texture for plain colours).
  void SetTexture(GLuint texture);
  // A rectangle (x, y, w, h in pixels) with corners of `radius` pixels
  // (clamped to half its shorter side), its uv rectangle (u0, v0, u1, v1) and colour.
  void Add(Vec4 rect, float radius, Color color, Vec4 uv = {0, 0, 1, 1});
  // The shadow of such a rectangle: its shape faded out over `blur` pixels each side.
  void AddShadow(Vec4 rect, float radius, float blur, Color color);
  void Flush();
  bool empty() const { return vertices_.empty(); }

 private:
  struct Vertex {
    Vec2 position;
    Vec2 local;   // pixels from the rectangle's centre
    Vec2 half;    // the rectangle's half size
    Vec2 shape;   // corner radius, softness (0: a crisp edge)
    Vec2 uv;
    Color color;
  };
  void Quad(Vec4 rect, float radius, float soft, Color color, Vec4 uv, float grow);

  Shader shader_;
  std::string error_;
  QuadBuffers buffers_;
  GLuint texture_ = 0;
  Mat4 matrix_{1};
  std::vector<Vertex> vertices_;
};

}  // namespace gemar
