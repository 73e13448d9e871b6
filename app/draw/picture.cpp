/*
 * Paints built-in pictures from formulas, and reads and writes image files through stb. Each
 * painter starts from Blank, works out a colour and alpha in floats for every pixel, and stores it
 * through Put as straight RGBA bytes. The noise uses fixed seeds and no shared state, so the same
 * size gives the same pattern on each call.
 */
#include "app/draw/picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace gemar {

namespace {

// Integer hash noise: the same values on every compiler and library.
float Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps on overflow, which a hash relies on; negative coordinates are
  // converted to unsigned first for the same reason.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits are kept because a float holds them exactly; the result runs from 0 to 1, both
  // included.
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Eases between 0 and 1 with a flat slope at both ends, so noise cells and soft rims join without
// a visible crease: 0.25 becomes about 0.156. Expects t from 0 to 1.
float Smooth(float t) { return t * t * (3 - 2 * t); }

float ValueNoise(float x, float y, int seed) {
  // floor and not a bare cast, which would round towards zero: x = -0.5 belongs to cell -1 with
  // fraction 0.5.
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = Smooth(x - static_cast<float>(ix)), fy = Smooth(y - static_cast<float>(iy));
  float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float Fractal(float x, float y, int seed) {
  float sum = 0, amp = 0.5f;
  // Each octave doubles the frequency, halves the weight and takes the next seed. The weights 0.5,
  // 0.25, 0.125 and 0.0625 add up to 0.9375, the highest possible result.
  for (int o = 0; o < 4; ++o, x *= 2, y *= 2, amp *= 0.5f) sum += ValueNoise(x, y, seed + o) * amp;
  return sum;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void Put(Picture& p, int x, int y, float r, float g, float b, float a = 1) {
  // x and y must lie inside the picture; only the colour values are clamped.
  uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
  px[0] = Byte(r);
  px[1] = Byte(g);
  px[2] = Byte(b);
  px[3] = Byte(a);
}

Picture Blank(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  return p;
}

}  // namespace

Picture TableTopPicture(int width, int height) {
  Picture p = Blank(width, height);
  // A width of 450 makes planks 100 pixels wide, the fifth cut off at half. `index` below also
  // seeds the noise, so the grain does not run on from one plank to the next.
  const float plank = static_cast<float>(width) / 4.5f;  // planks run top to bottom
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float fx = static_cast<float>(x), fy = static_cast<float>(y);
      int index = static_cast<int>(std::floor(fx / plank));
      float across = fx / plank - static_cast<float>(index);
      float shade = 0.85f + 0.3f * Hash(index, 7, 3);  // each plank its own tone
      // Grain: stretched noise bent into rings, long along the plank.
      float warp = Fractal(fx / 40.0f, fy / 260.0f, index * 11 + 1) * 6.0f;
      float rings = 0.5f + 0.5f * std::sin((across * 9.0f + warp) * 3.14159f);
      float fine = Fractal(fx / 3.0f, fy / 70.0f, index * 11 + 5);
      float grain = 0.72f + 0.18f * rings + 0.14f * fine;
      // A knot now and then: a dark ellipse with rings around it.
      float kx = (static_cast<float>(index) + 0.3f + 0.4f * Hash(index, 1, 9)) * plank;
      float ky = Hash(index, 2, 9) * static_cast<float>(height);
      // Distance from the knot in units of 0.12 plank widths. The vertical part counts half, so
      // the knot is twice as long as it is wide; rings fade no further than 3 units, or 0.36 of a
      // plank to each side.
      float kd = std::sqrt((fx - kx) * (fx - kx) + (fy - ky) * (fy - ky) / 4.0f) / (plank * 0.12f);
      if (kd < 3) grain *= 0.8f + 0.2f * std::min(1.0f, kd) + 0.025f * std::sin(kd * 7);
      // The seams between planks.
      float seam = std::min(across, 1 - across) * plank;
      // `seam` is the distance to the nearest plank edge in pixels: the factor is 0.45 on the edge
      // and rises to 0.9 just before 1.5 pixels.
      if (seam < 1.5f) grain *= 0.45f + 0.3f * seam;
      float v = grain * shade;
      Put(p, x, y, 0.62f * v, 0.40f * v, 0.22f * v);
    }
  }
  return p;
}

Picture MarkerStandInPicture(int size) {
  Picture p = Blank(size, size);
  float s = static_cast<float>(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Pixel centres in fractions of the side, so the design keeps its proportions at any size.
      float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;  // v down
      float r = 0.96f, g = 0.95f, b = 0.92f;
      bool frame = u < 0.08f || u > 0.92f || v < 0.08f || v > 0.92f;
      // Corner blocks on the top edge only, so a turned marker reads as turned.
      bool block = v > 0.12f && v < 0.24f && ((u > 0.12f && u < 0.24f) || (u > 0.76f && u < 0.88f));
      float dx = std::abs(u - 0.5f), dy = v - 0.55f;
      // A kite centred at (0.5, 0.55): 0.28 to each side, 0.16 up and 0.3 down, so it spans v from
      // 0.39 to 0.85.
      bool gem = dx / 0.28f + std::abs(dy) / (dy < 0 ? 0.16f : 0.3f) < 1;
      bool facet = gem && (std::abs(dx - std::abs(dy) * 0.6f) < 0.012f || std::abs(dy) < 0.01f);
      // Facets lie inside the gem, so they are tested before it.
      if (frame || block) r = g = b = 0.08f;
      else if (facet) r = g = b = 0.98f;
      else if (gem) {
        r = 0.45f + 0.4f * dx;
        g = 0.12f + 0.3f * (dy + 0.16f);
        b = 0.75f;
      }
      Put(p, x, y, r, g, b);
    }
  }
  return p;
}

Picture ParticleDotPicture(int size) {
  Picture p = Blank(size, size);
  float c = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Distances are scaled so that 1 is the middle of each side; the corners lie beyond it and
      // stay transparent.
      float dx = (static_cast<float>(x) + 0.5f - c) / c, dy = (static_cast<float>(y) + 0.5f - c) / c;
      float d = std::sqrt(dx * dx + dy * dy);
      float a = d >= 1 ? 0 : Smooth(1 - d);
      Put(p, x, y, 1, 1, 1, a);
    }
  return p;
}

Picture ShadowBlobPicture(int size) {
  Picture p = Blank(size, size);
  float c = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (static_cast<float>(x) + 0.5f - c) / c, dy = (static_cast<float>(y) + 0.5f - c) / c;
      float d = std::sqrt(dx * dx + dy * dy);
      // A blurred disc: a dark core, then a long soft rim.
      float a = 1 - Smooth(std::clamp((d - 0.4f) / 0.6f, 0.0f, 1.0f));
      // Full black up to d = 0.4, then fading: at d = 0.7 the alpha is one half, and from d = 1 it
      // is 0.
      Put(p, x, y, 0, 0, 0, a);
    }
  return p;
}

Picture GlowBandPicture(int height) {
  Picture p = Blank(4, height);
  float c = static_cast<float>(height) / 2;
  for (int y = 0; y < height; ++y) {
    float d = std::abs(static_cast<float>(y) + 0.5f - c) / c;
    float a = Smooth(1 - std::min(d, 1.0f));
    // Squaring narrows the bright middle: halfway to the edge the eased 0.5 becomes 0.25. Nothing
    // changes along x, so 4 columns are enough.
    for (int x = 0; x < 4; ++x) Put(p, x, y, 1, 1, 1, a * a);
  }
  return p;
}

Picture ReadPicture(const std::string& path, std::string& error) {
  Picture p;
  int channels = 0;
  // The final 4 makes stb deliver RGBA whatever the file holds; `channels` only receives the
  // file's own count.
  stbi_uc* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
  if (!data) {
    error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
    // A fresh picture is returned rather than `p`, whose size stb may already have filled in.
    return {};
  }
  p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
  stbi_image_free(data);
  return p;
}

bool WritePng(const std::string& path, const Picture& picture, std::string& error) {
  // Cleared so that a reason added to the message comes from this write; an empty picture is
  // refused before any file is opened, and its message has no reason.
  errno = 0;
  if (picture.empty() || !stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4)) {
    error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : std::string());
    return false;
  }
  return true;
}

}  // namespace gemar
