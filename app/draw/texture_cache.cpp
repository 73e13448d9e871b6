/*
 * Turns asset files, generated pictures, patterns and SVG icons into GL textures, each made on
 * first request and kept until the cache is destroyed. Asset paths, generated names, and icon
 * names with their size are looked up in maps of their own, and a miss goes through Upload.
 * Failures are stored too, as the white texture or as id 0, so the same request does not read a
 * bad file again. A GL context must be current from the constructor to the destructor.
 */
#include "app/draw/texture_cache.h"

#include <algorithm>
#include <filesystem>

#include "app/draw/icons.h"

namespace gemar {

// Leaves the new texture bound to GL_TEXTURE_2D, in place of what was bound before.
Texture TextureCache::Upload(const Picture& picture, bool repeat, Filter filter) {
  Texture t;
  t.width = picture.width;
  t.height = picture.height;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  // Rows go up bottom first so that uv (0, 0) is the picture's lower-left corner.
  std::vector<uint8_t> flipped(picture.rgba.size());
  size_t row = static_cast<size_t>(picture.width) * 4;
  // With a height of 3, row 0 of the copy comes from row 2 of the picture.
  for (int y = 0; y < picture.height; ++y)
    std::copy_n(&picture.rgba[static_cast<size_t>(picture.height - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
  // Unpack alignment is state of the whole context, so it is set here and not taken on trust from
  // earlier uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
  // Mipmaps are computed from level 0, so this must follow glTexImage2D.
  if (filter == Filter::Mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  GLint min = filter == Filter::Mipmaps ? GL_LINEAR_MIPMAP_LINEAR : filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  // Magnifying has no mipmap modes, so Mipmaps falls back to plain linear here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter == Filter::Nearest ? GL_NEAREST : GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return t;
}

TextureCache::TextureCache(std::string assetsDir) : assetsDir_(std::move(assetsDir)) {
  Picture white;
  white.width = white.height = 1;
  // One white texel, returned for an empty path and in place of a picture that Get cannot read.
  white.rgba = {255, 255, 255, 255};
  white_ = Upload(white, true, Filter::Nearest);  // plain colours: nothing to filter
}

TextureCache::~TextureCache() {
  glDeleteTextures(1, &white_.id);
  // Paths that failed in Get hold a copy of white_, whose id was deleted just above and must not
  // be deleted again.
  for (auto& [path, t] : textures_)
    if (t.id != white_.id) glDeleteTextures(1, &t.id);
  for (auto& [name, t] : made_) glDeleteTextures(1, &t.id);
  for (auto& [key, t] : icons_)
    if (t.id) glDeleteTextures(1, &t.id);
}

const Texture& TextureCache::Get(const std::string& assetPath) {
  if (assetPath.empty()) return white_;
  auto it = textures_.find(assetPath);
  if (it != textures_.end()) return it->second;
  std::string error;
  Picture p = ReadPicture((std::filesystem::path(assetsDir_) / assetPath).string(), error);
  if (p.empty()) {
    problems_ += "texture " + error + "\n";
    return textures_.emplace(assetPath, white_).first->second;
  }
  return textures_.emplace(assetPath, Upload(p, true)).first->second;
}

// Shares textures_ with Get, so whichever asks for a path first settles its wrapping and filter
// for both.
const Texture& TextureCache::GetOr(const std::string& assetPath, Picture (*fallback)(), bool mipmaps) {
  Filter filter = mipmaps ? Filter::Mipmaps : Filter::Linear;
  auto it = textures_.find(assetPath);
  if (it != textures_.end()) return it->second;
  std::error_code ec;
  // A file that is not there is no problem and leads quietly to the fallback; one that exists but
  // cannot be read is reported first. Passing `ec` makes a failed check count as absent instead of
  // throwing.
  if (std::filesystem::exists(std::filesystem::path(assetsDir_) / assetPath, ec)) {
    std::string error;
    Picture p = ReadPicture((std::filesystem::path(assetsDir_) / assetPath).string(), error);
    if (!p.empty()) return textures_.emplace(assetPath, Upload(p, false, filter)).first->second;
    problems_ += "texture " + error + "\n";
  }
  return textures_.emplace(assetPath, Upload(fallback(), false, filter)).first->second;
}

// The name alone is the key: a second call with the same name returns the first picture and does
// not call `make`.
const Texture& TextureCache::Made(const std::string& name, Picture (*make)()) {
  auto it = made_.find(name);
  if (it != made_.end()) return it->second;
  return made_.emplace(name, Upload(make(), false)).first->second;
}

const Texture& TextureCache::Of(const Pattern& pattern) {
  constexpr int kSize = 256;
  // The prefix keeps patterns apart from the names given to Made, which live in the same map.
  std::string key = "pattern " + pattern.Key();
  auto it = made_.find(key);
  if (it != made_.end()) return it->second;
  return made_.emplace(key, Upload({kSize, kSize, DrawPattern(pattern, kSize)}, true)).first->second;
}

const Texture* TextureCache::Icon(const std::string& name, float pixels) {
  constexpr int kStep = 32;
  // Rounded up to a step of 32, so an icon that changes size smoothly needs few textures: 32 stays
  // 32, 33 gives 64, 0 gives 32, and 600 is held to 512.
  int size = std::clamp((static_cast<int>(pixels) + kStep - 1) / kStep * kStep, kStep, 512);
  auto key = std::make_pair(name, size);
  auto it = icons_.find(key);
  if (it == icons_.end()) {
    Texture t{0, 0, 0};
    std::string asset = IconAsset(name), error;
    // A bad icon fails anew at each size; looking for an earlier failure under the same name keeps
    // it to one message.
    bool reported = std::any_of(icons_.begin(), icons_.end(), [&](auto& kv) { return kv.first.first == name && !kv.second.id; });
    if (asset.empty()) error = "\"" + name + "\" is not an icon name";
    else if (Picture p = RasteriseSvg((std::filesystem::path(assetsDir_) / asset).string(), size, error); !p.empty())
      t = Upload(p, false);
    if (!t.id && !reported) problems_ += "icon \"" + name + "\": " + error + "\n";
    it = icons_.emplace(key, t).first;
  }
  // Null tells the caller that there is no icon to draw.
  return it->second.id ? &it->second : nullptr;
}

}  // namespace gemar
