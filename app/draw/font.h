// TrueType text: glyph atlases baked with stb_truetype for each pixel size in
// use (so text is crisp at every size), and the layout of a text into lines —
// wrapped at spaces to a width, broken at newlines — aligned in a box.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/draw/gl.h"
#include "platform/core/math.h"
#include "platform/ui/canvas.h"

namespace gemar {

// One glyph placed in pixels, y up, relative to the box's lower-left corner.
struct PlacedGlyph {
  Vec4 rect;  // x, y, w, h
  Vec4 uv;    // u0, v0 (lower-left corner), u1, v1
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  GLuint texture = 0;  // the atlas the glyphs come from (red = coverage)
  Vec2 extent{0};      // the widest line and the height of the lines, pixels
  float pixelSize = 0;  // the em size the text was laid out at
  bool Fits(Vec2 box) const { return extent.x <= box.x + 0.5f && extent.y <= box.y + 0.5f; }
};

// Text too big for its rectangle is drawn smaller, down to this size in the
// app's 1080-wide units (still readable on a phone), in both passes.
constexpr float kMinFitTextSize = 20;

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads a .ttf file; false with `error` set when it cannot be read or parsed.
  bool Load(const std::string& path, std::string& error);
  bool loaded() const { return !data_.empty(); }

  // Lays out `text` at `pixelSize` (the em size) in a box of `box` (w, h)
  // pixels, wrapping at the box width when `wrap`, aligned by `anchor`.
  TextLayout Layout(const std::string& text, float pixelSize, Vec2 box, TextAnchor anchor, bool wrap);
  // Lays out like Layout with wrapping, smaller when the text would spill out
  // of the box, down to `minPixelSize` (never below the size asked for); at
  // that size a word still wider than the box is broken across lines.
  TextLayout LayoutToFit(const std::string& text, float pixelSize, float minPixelSize, Vec2 box, TextAnchor anchor);
  // Drops the baked sizes when many have piled up (a window being resized
  // bakes a new size each frame). Call between frames, never while glyphs
  // laid out earlier are still to be drawn.
  void Trim();

 private:
  struct Atlas;
  Atlas& AtlasFor(int pixelSize);
  TextLayout Place(const std::string& text, float pixelSize, Vec2 box, TextAnchor anchor, bool wrap, bool breakWords);

  std::vector<unsigned char> data_;
  struct FontInfo;
  std::unique_ptr<FontInfo> info_;
  std::map<int, std::unique_ptr<Atlas>> atlases_;
};

// The default font's file (DejaVu Sans from fonts-dejavu-core).
std::string DefaultFontPath();
// The file of a font family by name ("Comfortaa Bold", "Andika", "DejaVu Sans"),
// looked up under `fontsDir`: a TrueType file whose name, without spaces, dashes
// and case, is the family's or the family's followed by "regular". "" when none is.
std::string FindFontFamily(const std::string& family, const std::string& fontsDir = "/usr/share/fonts");
// The family's file, else the fallback family's, else DejaVu Sans; `note` says
// which family was missing when one was.
std::string FontFileFor(const std::string& family, const std::string& fallback, std::string& note,
                        const std::string& fontsDir = "/usr/share/fonts");

}  // namespace gemar
