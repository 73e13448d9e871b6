// The app's screen drawn into framebuffers of its own before it is shown: the
// 3D part into a multisampled one (smooth edges on a window that has no
// samples of its own), resolved into a plain picture that the canvas is drawn
// on (its rounded shapes and glyphs smooth their own edges, so they need no
// samples), then put on the real framebuffer, with the previous scene's last
// picture fading out over it after a scene change.
// Used by the frame drawer when the player or a picture asks for samples or a fade.
#pragma once

#include <string>

#include "app/draw/gl.h"
#include "app/draw/view_fit.h"

namespace gemar {

struct DrawResources;

class ScreenLayer {
 public:
  ScreenLayer(int samples, double fadeSeconds) : samples_(samples), fadeSeconds_(fadeSeconds) {}
  ~ScreenLayer();
  ScreenLayer(const ScreenLayer&) = delete;
  ScreenLayer& operator=(const ScreenLayer&) = delete;

  // Binds a framebuffer of width × height to draw the 3D part of the screen
  // into (viewport and scissor are the caller's); false when none can be made
  // here, and the caller draws straight into its own framebuffer instead.
  bool Begin(int width, int height);
  // Resolves the samples into the plain picture and binds it for the flat
  // part of the screen (the canvas), which needs no depth.
  void Resolve();
  // Puts the picture on `into` (a framebuffer id) at `screen`, the fade's old
  // picture over it while `now` (seconds) is within the fade; leaves `into` bound.
  void End(DrawResources& r, GLuint into, ViewRect screen, double now);
  // The picture shown last is kept; it fades out over the next ones from the
  // first of them drawn on.
  void StartFade() { fadePending_ = true; }
  const std::string& problem() const { return problem_; }

 private:
  void Release();
  bool Make(int width, int height, int samples);

  int samples_;
  double fadeSeconds_;
  int width_ = 0, height_ = 0;
  bool broken_ = false;
  GLuint sampled_ = 0, colour_ = 0;  // the multisampled framebuffer and its colour (0 without samples)
  GLuint depth_ = 0;                 // the depth of whichever the 3D part is drawn into
  GLuint screen_ = 0, picture_ = 0;  // the plain picture as it is shown, and its texture
  GLuint fade_ = 0, fadingPicture_ = 0;  // the picture fading out
  bool fadePending_ = false;
  bool havePicture_ = false;
  double fadeStart_ = -1;
  std::string problem_;
};

}  // namespace gemar
