/*
 * Turns text into positioned glyph quads with stb_truetype: a font file is loaded once, baked into
 * a coverage atlas for each whole pixel size asked for, and laid out line by line against a box.
 * Both layout calls go through Place, which decodes the UTF-8, takes the atlas from AtlasFor,
 * breaks the lines and aligns them. Atlases are GL textures, so baking and dropping them need the
 * current context. A layout holds only the texture's id, so it is good until Load or Trim drops
 * the atlas behind it. The family lookup is separate and only produces paths to hand to Load.
 */
#include "app/draw/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace gemar {

namespace {

// Latin-1 and the common typographic punctuation (dashes, quotes, ellipsis).
struct Range {
  int first;
  int count;
};
// Codepoints 32 to 255 and 0x2010 to 0x2027; anything else is drawn as '?'. Both the baking and
// Atlas::Find walk this table, and '?' must stay in it because the layout relies on finding it.
constexpr Range kRanges[] = {{32, 224}, {0x2010, 0x18}};

// Decodes UTF-8 leniently: the lead byte gives the number of further bytes, and each of those adds
// six bits. The bytes C3 A9 give 3 * 64 + 0x29 = 233. A stray continuation byte becomes '?', and a
// sequence cut off by the end of the string yields what was read so far.
std::vector<int> Codepoints(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    int cp = c, extra = 0;
    if (c >= 0xF0) cp = c & 0x07, extra = 3;
    else if (c >= 0xE0) cp = c & 0x0F, extra = 2;
    else if (c >= 0xC0) cp = c & 0x1F, extra = 1;
    else if (c >= 0x80) cp = '?';
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    out.push_back(cp);
  }
  return out;
}

}  // namespace

// Keeps stb's type out of the header.
struct Font::FontInfo {
  stbtt_fontinfo font;
};

// One baked size. The metrics are in pixels at that size, with descent negative below the
// baseline, and chars runs parallel to kRanges. The destructor deletes the texture, so atlases are
// held by pointer and not copied.
struct Font::Atlas {
  GLuint texture = 0;
  int side = 0;
  float ascent = 0, descent = 0, lineGap = 0;
  std::vector<stbtt_packedchar> chars[std::size(kRanges)];
  ~Atlas() { glDeleteTextures(1, &texture); }

  // Sets range and index only when the codepoint was baked; otherwise returns null and leaves them
  // alone.
  const stbtt_packedchar* Find(int cp, int& range, int& index) const {
    for (size_t r = 0; r < std::size(kRanges); ++r)
      if (cp >= kRanges[r].first && cp < kRanges[r].first + kRanges[r].count) {
        range = static_cast<int>(r);
        index = cp - kRanges[r].first;
        return &chars[r][static_cast<size_t>(index)];
      }
    return nullptr;
  }
};

// Defined here, where Atlas and FontInfo are complete, because the unique_ptr members need that to
// delete them.
Font::Font() = default;
Font::~Font() = default;

std::string DefaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

namespace {

// The form in which family names and file names are compared: "DejaVu Sans" and "DejaVuSans" both
// become "dejavusans".
std::string Squashed(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '-' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string FindFontFamily(const std::string& family, const std::string& fontsDir) {
  std::string want = Squashed(family);
  if (want.empty()) return "";
  namespace fs = std::filesystem;
  // Errors go into ec instead of being thrown: a missing directory gives an empty walk, and an
  // error on the way ends it with the best match so far.
  std::error_code ec;
  std::string best;
  for (fs::recursive_directory_iterator it(fontsDir, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".ttf") continue;
    std::string stem = Squashed(p.stem().string());
    // The exact name wins over the family's regular face; the smallest path keeps the choice stable.
    if (stem == want) return p.string();
    if (stem == want + "regular" && (best.empty() || p.string() < best)) best = p.string();
  }
  return best;
}

std::string FontFileFor(const std::string& family, const std::string& fallback, std::string& note, const std::string& fontsDir) {
  if (std::string path = FindFontFamily(family, fontsDir); !path.empty()) return path;
  std::string path = FindFontFamily(fallback, fontsDir);
  // The note is written only when the family is missing; otherwise the caller's string stays as it
  // was.
  note = "font family \"" + family + "\" is not installed: " + (path.empty() ? "DejaVu Sans" : "\"" + fallback + "\"") +
         " is used instead";
  return path.empty() ? DefaultFontPath() : path;
}

bool Font::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "font " + path + ": cannot be opened";
    return false;
  }
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Parsed into locals first, so a file that fails leaves the font loaded before it in use.
  auto info = std::make_unique<FontInfo>();
  if (data.empty() || !stbtt_InitFont(&info->font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    error = "font " + path + ": not a TrueType font";
    return false;
  }
  data_ = std::move(data);
  info_ = std::move(info);
  // stb keeps a pointer into the data: it moved with the vector's buffer, so point it there again.
  stbtt_InitFont(&info_->font, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
  // The atlases were baked from the previous font's outlines.
  atlases_.clear();
  return true;
}

Font::Atlas& Font::AtlasFor(int px) {
  // Sizes outside 4 to 256 share the atlas at the nearer end; Place makes up the difference by
  // scaling.
  px = std::clamp(px, 4, 256);
  auto it = atlases_.find(px);
  if (it != atlases_.end()) return *it->second;
  auto atlas = std::make_unique<Atlas>();
  float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, static_cast<float>(px));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  atlas->ascent = static_cast<float>(ascent) * scale;
  atlas->descent = static_cast<float>(descent) * scale;
  atlas->lineGap = static_cast<float>(gap) * scale;
  // First guess at the side, from about 260 glyphs that each fill two thirds of an em square: 32
  // px needs 177493 texels, so 128 doubles to 512.
  int side = 128;
  while (side * side < 260 * px * px * 2 / 3) side *= 2;
  std::vector<unsigned char> pixels;
  // When the glyphs do not all fit, the side doubles and everything is packed afresh, up to 4096,
  // where the result is taken as it is.
  for (;; side *= 2) {
    pixels.assign(static_cast<size_t>(side) * side, 0);
    stbtt_pack_context pack;
    // One pixel of padding keeps linear filtering from picking up the neighbouring glyph.
    if (!stbtt_PackBegin(&pack, pixels.data(), side, side, 0, 1, nullptr)) break;
    stbtt_packedchar* dest[std::size(kRanges)];
    stbtt_pack_range ranges[std::size(kRanges)];
    for (size_t r = 0; r < std::size(kRanges); ++r) {
      atlas->chars[r].assign(static_cast<size_t>(kRanges[r].count), {});
      dest[r] = atlas->chars[r].data();
      // STBTT_POINT_SIZE makes stb read the size as the em size, matching the scale used for the
      // metrics above.
      ranges[r] = {STBTT_POINT_SIZE(static_cast<float>(px)), kRanges[r].first, nullptr, kRanges[r].count, dest[r], 0, 0};
    }
    int ok = stbtt_PackFontRanges(&pack, data_.data(), 0, ranges, static_cast<int>(std::size(kRanges)));
    stbtt_PackEnd(&pack);
    if (ok || side >= 4096) break;
  }
  atlas->side = side;
  glGenTextures(1, &atlas->texture);
  glBindTexture(GL_TEXTURE_2D, atlas->texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The map holds pointers, so this reference stays valid while other sizes are added.
  return *atlases_.emplace(px, std::move(atlas)).first->second;
}

namespace {

// A line being filled: its codepoints and the sum of their advances in pixels, kept spaces
// included.
struct Line {
  std::vector<int> cps;
  float width = 0;
};

}  // namespace

TextLayout Font::Layout(const std::string& text, float pixelSize, Vec2 box, TextAnchor anchor, bool wrap) {
  return Place(text, pixelSize, box, anchor, wrap, false);
}

TextLayout Font::LayoutToFit(const std::string& text, float pixelSize, float minPixelSize, Vec2 box, TextAnchor anchor) {
  // A minimum above the size asked for must not enlarge the text: 16 with a minimum of 20 stays
  // 16.
  float least = std::min(pixelSize, minPixelSize);
  TextLayout out = Place(text, pixelSize, box, anchor, true, false);
  // The size shrinks by how far the text spills over (wrapping can change as
  // it does, so a few tries), never by less than a twentieth a try.
  for (int i = 0; i < 8 && !out.Fits(box) && out.pixelSize > least; ++i) {
    // The tighter direction decides: an extent of 250 x 40 in a box of 200 x 50 gives 0.8, so 40
    // px becomes 32. The floor of 1 avoids dividing by zero.
    float k = std::min(box.x / std::max(out.extent.x, 1.0f), box.y / std::max(out.extent.y, 1.0f));
    out = Place(text, std::max(least, out.pixelSize * std::min(k, 0.95f)), box, anchor, true, false);
  }
  // Words are broken only as a last resort, at the size the tries ended on.
  if (!out.Fits(box)) out = Place(text, out.pixelSize, box, anchor, true, true);
  return out;
}

TextLayout Font::Place(const std::string& text, float pixelSize, Vec2 box, TextAnchor anchor, bool wrap, bool breakWords) {
  TextLayout out;
  out.pixelSize = pixelSize;
  if (!loaded() || text.empty() || pixelSize < 1) return out;
  int px = static_cast<int>(std::lround(pixelSize));
  Atlas& atlas = AtlasFor(px);
  // Baked sizes are whole pixels; scale the placement to the size asked for.
  float k = pixelSize / static_cast<float>(std::clamp(px, 4, 256));
  out.texture = atlas.texture;
  auto advance = [&](int cp) {
    int r = 0, i = 0;
    const stbtt_packedchar* c = atlas.Find(cp, r, i);
    if (!c) c = atlas.Find('?', r, i);
    return c->xadvance * k;
  };

  // Break into lines: at newlines always, at spaces when a word would overflow.
  std::vector<Line> lines(1);
  std::vector<int> cps = Codepoints(text);
  float spaceWidth = advance(' ');
  size_t i = 0;
  while (i < cps.size()) {
    if (cps[i] == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    size_t end = i;
    float w = 0;
    while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n') w += advance(cps[end++]);
    if (breakWords && w > box.x) {
      // A word wider than a whole line: as much as fits goes on a line of its own.
      if (!lines.back().cps.empty()) lines.emplace_back();
      // The first character is taken even if it is too wide, so each pass moves forward and a very
      // narrow box cannot loop forever.
      size_t cut = i;
      float part = 0;
      while (cut < end && (cut == i || part + advance(cps[cut]) <= box.x + 0.5f)) part += advance(cps[cut++]);
      if (cut < end) {
        lines.back().cps.assign(cps.begin() + static_cast<long>(i), cps.begin() + static_cast<long>(cut));
        lines.back().width = part;
        lines.emplace_back();
        i = cut;
        continue;
      }
    }
    Line& line = lines.back();
    // With a box of 100, a line of 60, a space of 5 and a word of 40, the 105 passes 100.5 and the
    // word starts a new line. A word on an empty line is placed whatever its width.
    if (wrap && !line.cps.empty() && line.width + spaceWidth + w > box.x + 0.5f) {
      lines.emplace_back();
    } else if (!line.cps.empty()) {
      line.cps.push_back(' ');
      line.width += spaceWidth;
    }
    Line& target = lines.back();
    target.cps.insert(target.cps.end(), cps.begin() + static_cast<long>(i), cps.begin() + static_cast<long>(end));
    target.width += w;
    i = end;
    // The last space of a run is skipped here and added above only if another word joins the line,
    // so none is left hanging at a wrap.
    while (i < cps.size() && cps[i] == ' ') {
      // Runs of spaces beyond the first between words are kept as written.
      if (i + 1 < cps.size() && cps[i + 1] == ' ') {
        target.cps.push_back(' ');
        target.width += spaceWidth;
      }
      ++i;
    }
  }

  float ascent = atlas.ascent * k, descent = atlas.descent * k;
  float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * k;
  float blockHeight = lineHeight * static_cast<float>(lines.size() - 1) + (ascent - descent);
  for (const Line& line : lines) out.extent.x = std::max(out.extent.x, line.width);
  out.extent.y = blockHeight;
  int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;  // row 0 = upper
  // The top edge of the block, y up: a block of 40 centred in a box of 100 starts at 70 and ends
  // at 30.
  float top = row == 0 ? box.y : row == 1 ? (box.y + blockHeight) / 2 : blockHeight;
  float inv = 1.0f / static_cast<float>(atlas.side);
  for (size_t l = 0; l < lines.size(); ++l) {
    float baseline = top - ascent - lineHeight * static_cast<float>(l);
    float x = col == 0 ? 0 : col == 1 ? (box.x - lines[l].width) / 2 : box.x - lines[l].width;
    for (int cp : lines[l].cps) {
      int r = 0, idx = 0;
      const stbtt_packedchar* c = atlas.Find(cp, r, idx);
      if (!c) c = atlas.Find('?', r, idx);
      float w = static_cast<float>(c->x1 - c->x0) * k, h = static_cast<float>(c->y1 - c->y0) * k;
      // Blank glyphs such as the space get no quad but still advance x.
      if (w > 0 && h > 0) {
        // stb measures yoff downwards from the baseline, hence the subtraction.
        float gx = x + c->xoff * k, gyTop = baseline - c->yoff * k;
        out.glyphs.push_back({{gx, gyTop - h, w, h},
                              {static_cast<float>(c->x0) * inv, static_cast<float>(c->y1) * inv,
                               static_cast<float>(c->x1) * inv, static_cast<float>(c->y0) * inv}});
      }
      x += c->xadvance * k;
    }
  }
  return out;
}

void Font::Trim() {
  constexpr size_t kMaxSizes = 24;
  // All sizes go at once, with their textures; those still in use are baked again when next asked
  // for.
  if (atlases_.size() > kMaxSizes) atlases_.clear();
}

}  // namespace gemar
