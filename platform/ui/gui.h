// The immediate-mode pass: behaviours draw windows, labels and buttons from
// their OnGUI with the Gui calls below, which work only inside the pass.
// Rectangles are (x, y, width, height) in screen pixels from the top-left
// corner, y down; inside a window's draw function they are relative to the
// window. Each frame the world runs OnGUI several times: a layout pass, a
// pointer-down and a pointer-up pass when the pointer went down or up in that
// frame, and a repaint pass. Gui::Button answers true in the pointer-up pass
// of a tap that went down and up on it, so exactly once per tap.
// The repaint pass is recorded (GuiPass::drawn) for tests, dumps and the drawer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/gui_skin.h"

namespace gemar {

class World;

enum class GuiEventType { Layout, MouseDown, MouseUp, Repaint };

// One thing drawn by the repaint pass, in screen pixels from the top-left corner.
struct GuiDrawn {
  enum class Kind { Window, Label, Button };
  Kind kind = Kind::Label;
  int window = -1;  // a window's own id; for a label or button, the id of the window it is in (-1: none)
  Vec4 rect{0, 0, 0, 0};
  std::string text;  // a window's title
  GuiStyle style;
  int fontSize = GuiStyle::kDefaultFontSize;
  bool pressed = false;  // a button held down by the pointer
};

class GuiPass {
 public:
  explicit GuiPass(World& world) : world_(world) {}

  // Runs `onGUI` (every behaviour's OnGUI) once per pass of this frame.
  void Run(const std::function<void()>& onGUI);
  // What the last repaint pass drew, in drawing order.
  const std::vector<GuiDrawn>& drawn() const { return drawn_; }
  // How many passes the last frame ran.
  int passCount() const { return passCount_; }
  // The pointer in the pass's coordinates (top-left origin) for a screen point (bottom-left origin).
  Vec2 ToGui(Vec2 screen) const;

  // The pass being run, or nullptr outside of it.
  static GuiPass* current() { return current_; }
  GuiEventType eventType() const { return event_; }

  // The calls behind Gui::*.
  void Label(Vec4 rect, const std::string& text, const GuiStyle& style);
  bool Button(Vec4 rect, const std::string& text, const GuiStyle& style);
  Vec4 Window(int id, Vec4 rect, const std::function<void(int)>& draw, const std::string& title, const GuiStyle& style);

 private:
  void RunOne(GuiEventType type, const std::function<void()>& onGUI);
  Vec4 Absolute(Vec4 rect) const { return {rect.x + offset_.x, rect.y + offset_.y, rect.z, rect.w}; }

  static inline GuiPass* current_ = nullptr;
  World& world_;
  GuiEventType event_ = GuiEventType::Layout;
  std::vector<GuiDrawn> drawn_, drawing_;
  Vec2 offset_{0, 0};
  Vec2 pointer_{0, 0};
  int window_ = -1;
  int nextControl_ = 0;
  int hotControl_ = 0;  // the button the pointer went down on (control number in its pass), 0 = none
  bool used_ = false;   // the pointer event of this pass went to a control
  int passCount_ = 0;
};

namespace Gui {
void Label(Vec4 rect, const std::string& text);
void Label(Vec4 rect, const std::string& text, const GuiStyle& style);
bool Button(Vec4 rect, const std::string& text);
bool Button(Vec4 rect, const std::string& text, const GuiStyle& style);
// A window: its frame and title drawn, then `draw(id)` draws its content in window coordinates.
Vec4 Window(int id, Vec4 rect, const std::function<void(int)>& draw, const std::string& title);
Vec4 Window(int id, Vec4 rect, const std::function<void(int)>& draw, const std::string& title, const GuiStyle& style);
// A window drawn over the others; the pass has no other windows to block, so it is drawn as Window.
Vec4 ModalWindow(int id, Vec4 rect, const std::function<void(int)>& draw, const std::string& title);
GuiSkin& skin();
}  // namespace Gui

}  // namespace gemar
