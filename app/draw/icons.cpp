/*
 * Turns an icon name into an asset path and an SVG file into pixels. librsvg renders onto a Cairo
 * surface, and its premultiplied pixels are then converted one at a time into the straight RGBA
 * bytes a Picture holds.
 */
#include "app/draw/icons.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>

namespace gemar {

std::string IconAsset(const std::string& name) {
  if (name.empty() || name.size() > 64) return "";
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return "";
  return "icons/" + name + ".svg";
}

Picture RasteriseSvg(const std::string& path, int size, std::string& error) {
  Picture out;
  // A size of 0 or less is drawn as 1 pixel and one above 1024 as 1024, so the returned picture's
  // width can differ from the size asked for.
  size = std::clamp(size, 1, 1024);
  GError* gerror = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &gerror);
  if (!handle) {
    error = path + ": " + (gerror ? gerror->message : "cannot be read");
    if (gerror) g_error_free(gerror);
    return out;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!drawn) {
    error = path + ": " + (gerror ? gerror->message : "cannot be drawn");
    if (gerror) g_error_free(gerror);
    cairo_surface_destroy(surface);
    return out;
  }
  cairo_surface_flush(surface);
  // Cairo keeps premultiplied 32-bit pixels in native order (B, G, R, A on little-endian machines).
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Cairo chooses the row length in bytes, so rows are stepped by its stride and not by size * 4.
  int stride = cairo_image_surface_get_stride(surface);
  out.width = out.height = size;
  out.rgba.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint32_t px;
      std::copy_n(data + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&px));
      uint8_t a = px >> 24, r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
      // Divides the alpha back out, rounded to nearest: a stored 64 at alpha 128 gives (64 * 255 +
      // 64) / 128 = 128. Alpha 0 has no colour to recover and must not reach the division.
      auto unmultiply = [a](uint8_t c) { return a ? static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a)) : uint8_t{0}; };
      uint8_t* o = &out.rgba[(static_cast<size_t>(y) * size + x) * 4];
      o[0] = unmultiply(r), o[1] = unmultiply(g), o[2] = unmultiply(b), o[3] = a;
    }
  cairo_surface_destroy(surface);
  return out;
}

}  // namespace gemar
