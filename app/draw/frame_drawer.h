// The drawer: draws a world's current frame with OpenGL 3.3 core, the way the
// phone shows it — camera background, the 3D render data seen by the main
// camera, then the canvas on top. Create it with a current context; call Draw
// once per frame with the viewport to fill. The app's screen keeps its aspect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace gemar {

class World;

struct DrawOptions {
  std::string assetsDir = "assets";
  std::string fontPath;  // "" = the default DejaVu font
  // Multisampling of the app's screen when drawn into a framebuffer without
  // samples of its own (the player's window); 0 or 1 = drawn straight in.
  // Pictures (`gemar shot`) multisample their own framebuffer instead.
  int samples = 0;
  // Seconds a scene change cross-fades over (see StartFade); 0 = no fades.
  double fadeSeconds = 0;
};

// Draws a world's current frame into the framebuffer bound in the current OpenGL 3.3 core context.
class FrameDrawer {
 public:
  explicit FrameDrawer(DrawOptions options = {});
  ~FrameDrawer();
  FrameDrawer(const FrameDrawer&) = delete;
  FrameDrawer& operator=(const FrameDrawer&) = delete;

  // The app's screen (world's screen size, 1080 × 1920 by default) is fitted into the viewport
  // (x, y, width, height in framebuffer pixels), keeping its aspect; the rest is cleared dark.
  // x, y is the viewport's lower-left corner, as glViewport takes it.
  void Draw(World& world, int x, int y, int width, int height);

  // The camera's current picture: RGB, 3 bytes a pixel, first row at the top.
  // It is uploaded now (the context must be current; the bytes need not outlive
  // the call) and drawn as the AR view's background in place of the table top,
  // without the stand-in marker picture (the real one is in the camera's view),
  // until ClearCameraFrame. No bytes, or a width or height under 1, clears it.
  void SetCameraFrame(const uint8_t* rgb, int width, int height);
  void ClearCameraFrame();
  bool hasCameraFrame() const;

  // A scene change: the picture drawn last fades out over the next ones, for
  // fadeSeconds of the world's unscaled time from the next Draw on. Drawing
  // only: the world does not hear of it. Nothing without fadeSeconds.
  void StartFade();

  // Why drawing is degraded ("" when all is well): a shader or font that failed,
  // textures that could not be read (drawn white). Drawing goes on regardless.
  std::string problem() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace gemar
