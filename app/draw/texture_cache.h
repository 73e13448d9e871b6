// Textures by asset path, uploaded on first use and kept for the drawer's life,
// and the drawer's own pictures. A file that cannot be read is drawn white and
// reported once.
#pragma once

#include <map>
#include <string>

#include "app/draw/gl.h"
#include "app/draw/picture.h"
#include "platform/render/pattern.h"

namespace gemar {

struct Texture {
  GLuint id = 0;
  int width = 1;
  int height = 1;
};

class TextureCache {
 public:
  explicit TextureCache(std::string assetsDir);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // A texture from assets/ ("textures/x.png"); white when it cannot be read.
  const Texture& Get(const std::string& assetPath);
  // The asset when its file exists, otherwise the picture made by `fallback`.
  // `mipmaps` off suits pictures drawn about their own size (the camera's view):
  // plain linear filtering is much cheaper on the software renderer.
  const Texture& GetOr(const std::string& assetPath, Picture (*fallback)(), bool mipmaps = true);
  // A picture the drawer makes itself, made once under `name`.
  const Texture& Made(const std::string& name, Picture (*make)());
  // A material's pattern drawn by code, once for the same pattern.
  const Texture& Of(const Pattern& pattern);
  // The icon `name` rasterised at about `pixels` across (sizes are rounded up
  // to a few steps, so a resize does not rasterise every frame); nullptr when
  // it has no file or cannot be drawn (reported once, then skipped).
  const Texture* Icon(const std::string& name, float pixels);
  const Texture& white() const { return white_; }
  // Files that could not be read, one line each.
  const std::string& problems() const { return problems_; }

  enum class Filter { Nearest, Linear, Mipmaps };
  static Texture Upload(const Picture& picture, bool repeat, Filter filter = Filter::Mipmaps);

 private:
  std::string assetsDir_;
  Texture white_;
  std::map<std::string, Texture> textures_;
  std::map<std::string, Texture> made_;
  std::map<std::pair<std::string, int>, Texture> icons_;  // id 0: could not be drawn
  std::string problems_;
};

}  // namespace gemar
