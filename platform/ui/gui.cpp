/*
 * Runs the same OnGUI callback several times a frame, each time with another event type, and lets
 * each control react to the type it cares about. Buttons have no identity beyond their call order:
 * RunOne restarts the count, and hotControl_ carries the pressed number over to later passes and
 * frames. OnGUI must therefore issue its buttons in the same order from press to release, or the
 * tap goes to another button. The Gui functions reach the running pass through current_ and do
 * nothing useful outside one.
 */
#include "platform/ui/gui.h"

#include "platform/input/input.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// Sets the pass being run for the length of one pass, and clears it even when OnGUI throws.
struct CurrentPass {
  GuiPass*& slot;
  // Restoring the former value, not nullptr, keeps an outer pass current if another runs within
  // it.
  GuiPass* saved;
  CurrentPass(GuiPass*& s, GuiPass* p) : slot(s), saved(s) { slot = p; }
  ~CurrentPass() { slot = saved; }
};
}  // namespace

// Flips y: on a screen 1920 high, a point at y 1900 from the bottom is at y 20 from the top.
Vec2 GuiPass::ToGui(Vec2 screen) const {
  return {screen.x, static_cast<float>(world_.options().screenHeight) - screen.y};
}

void GuiPass::Run(const std::function<void()>& onGUI) {
  Input& in = world_.input();
  pointer_ = ToGui(in.mousePosition());
  passCount_ = 0;
  RunOne(GuiEventType::Layout, onGUI);
  // An idle frame runs two passes; one in which the pointer goes both down and up runs four, down
  // before up, so a quick tap still registers.
  if (in.GetMouseButtonDown(0)) RunOne(GuiEventType::MouseDown, onGUI);
  if (in.GetMouseButtonUp(0)) {
    RunOne(GuiEventType::MouseUp, onGUI);
    hotControl_ = 0;  // a release nobody took ends the press as well
  }
  RunOne(GuiEventType::Repaint, onGUI);
  // drawn_ changes only once the repaint is complete, so OnGUI code reading drawn() still sees the
  // previous frame. The clear is needed because a moved-from vector has unspecified contents.
  drawn_ = std::move(drawing_);
  drawing_.clear();
}

void GuiPass::RunOne(GuiEventType type, const std::function<void()>& onGUI) {
  CurrentPass guard(current_, this);
  event_ = type;
  offset_ = {0, 0};
  window_ = -1;
  nextControl_ = 0;
  used_ = false;
  drawing_.clear();
  ++passCount_;
  onGUI();
}

void GuiPass::Label(Vec4 rect, const std::string& text, const GuiStyle& style) {
  if (event_ != GuiEventType::Repaint) return;
  drawing_.push_back({GuiDrawn::Kind::Label, window_, Absolute(rect), text, style, style.EffectiveFontSize(), false});
}

bool GuiPass::Button(Vec4 rect, const std::string& text, const GuiStyle& style) {
  // The number is taken in every pass, before looking at the event, to keep the count aligned
  // between passes.
  int id = ++nextControl_;
  Vec4 abs = Absolute(rect);
  switch (event_) {
    case GuiEventType::MouseDown:
      // Where buttons overlap, the first one called takes the press, and used_ keeps later ones
      // from replacing it.
      if (!used_ && math::RectContains(abs, pointer_)) {
        hotControl_ = id;
        used_ = true;
      }
      return false;
    case GuiEventType::MouseUp:
      // Only the button that took the press may answer the release. If the pointer has left it,
      // the press still ends but the result is false.
      if (hotControl_ != id || used_) return false;
      hotControl_ = 0;
      used_ = true;
      return math::RectContains(abs, pointer_);
    case GuiEventType::Repaint:
      drawing_.push_back({GuiDrawn::Kind::Button, window_, abs, text, style, style.EffectiveFontSize(), hotControl_ == id});
      return false;
    case GuiEventType::Layout:
      return false;
  }
  return false;
}

Vec4 GuiPass::Window(int id, Vec4 rect, const std::function<void(int)>& draw, const std::string& title,
                     const GuiStyle& style) {
  // Recorded before the content is drawn, so the frame precedes its labels and buttons in drawn().
  if (event_ == GuiEventType::Repaint)
    drawing_.push_back({GuiDrawn::Kind::Window, id, Absolute(rect), title, style, style.EffectiveFontSize(), false});
  // Offsets add up and are restored afterwards, so windows can nest: a button at (10, 20) in a
  // window at (100, 200) is recorded at (110, 220).
  Vec2 savedOffset = offset_;
  int savedWindow = window_;
  offset_ = {offset_.x + rect.x, offset_.y + rect.y};
  window_ = id;
  if (draw) draw(id);
  offset_ = savedOffset;
  window_ = savedWindow;
  return rect;
}

namespace Gui {
void Label(Vec4 rect, const std::string& text) { Label(rect, text, GuiSkin::Default().label); }
void Label(Vec4 rect, const std::string& text, const GuiStyle& style) {
  if (GuiPass* p = GuiPass::current()) p->Label(rect, text, style);
}
bool Button(Vec4 rect, const std::string& text) { return Button(rect, text, GuiSkin::Default().button); }
bool Button(Vec4 rect, const std::string& text, const GuiStyle& style) {
  GuiPass* p = GuiPass::current();
  return p && p->Button(rect, text, style);
}
Vec4 Window(int id, Vec4 rect, const std::function<void(int)>& draw, const std::string& title) {
  return Window(id, rect, draw, title, GuiSkin::Default().window);
}
Vec4 Window(int id, Vec4 rect, const std::function<void(int)>& draw, const std::string& title, const GuiStyle& style) {
  GuiPass* p = GuiPass::current();
  return p ? p->Window(id, rect, draw, title, style) : rect;
}
Vec4 ModalWindow(int id, Vec4 rect, const std::function<void(int)>& draw, const std::string& title) {
  return Window(id, rect, draw, title);
}
GuiSkin& skin() { return GuiSkin::Default(); }
}  // namespace Gui

}  // namespace gemar
