// The immediate-mode pass drawn with Dear ImGui: what the last repaint pass of
// the world recorded (windows, buttons, labels) is drawn over the canvas in the
// skin's colours and font sizes, through ImGui's OpenGL3 backend. It keeps an
// ImGui context of its own, so the player's side panel context is left alone.
// Used by the frame drawer, so pictures and the player draw the pass alike.
#pragma once

#include <string>

#include "app/draw/view_fit.h"
#include "platform/ui/style.h"

struct ImGuiContext;

namespace gemar {

class GuiPass;

class GuiDrawer {
 public:
  // `fontPath`: the TrueType font the pass's text is drawn in ("" = ImGui's own).
  explicit GuiDrawer(std::string fontPath);
  ~GuiDrawer();
  GuiDrawer(const GuiDrawer&) = delete;
  GuiDrawer& operator=(const GuiDrawer&) = delete;

  // Draws the pass into the app's screen rectangle of the current framebuffer
  // (lower-left origin, as glViewport takes it); `appWidth` × `appHeight` is
  // the app's screen in its own pixels, the pass's coordinates.
  void Draw(const GuiPass& pass, ViewRect screen, int appWidth, int appHeight);
  const std::string& problem() const { return problem_; }
  // The look of windows and buttons: corner radius, shadow, pressed darkening.
  void SetStyle(const UiStyle& style) { style_ = style; }

 private:
  bool Start();
  std::string fontPath_;
  UiStyle style_;
  ImGuiContext* context_ = nullptr;
  bool failed_ = false;
  std::string problem_;
};

}  // namespace gemar
