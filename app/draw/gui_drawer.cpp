#include "app/draw/gui_drawer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <cfloat>
#include <fstream>
#include <string_view>
#include <vector>

#include "app/draw/font.h"
#include "platform/ui/gui.h"

namespace gemar {

namespace {

// Text is baked once at this size and scaled to each style's size.
constexpr float kBakedFontSize = 64;
const Color kWindowEdge{1, 1, 1, 0.25f};
constexpr int kShadowSteps = 4;  // translucent rings that make the shadow's soft edge

ImU32 ToImColor(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Restores the context that was current (the player's panel) when drawing ends.
struct ContextSwitch {
  ImGuiContext* saved;
  explicit ContextSwitch(ImGuiContext* c) : saved(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
  ~ContextSwitch() { ImGui::SetCurrentContext(saved); }
};

// Maps the pass's coordinates (app pixels, top-left origin) to ImGui's (framebuffer pixels, top-left origin).
struct Mapping {
  float x0, y0, sx, sy;
  ImVec2 operator()(float x, float y) const { return {x0 + x * sx, y0 + y * sy}; }
};

std::vector<std::string_view> Lines(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == '\n') {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

// The lines' sizes at `size` (each at least a line high) and the widest word:
// what must fit the box.
struct TextExtent {
  std::vector<ImVec2> sizes;
  float width = 0, height = 0, word = 0;
};

TextExtent Measure(ImFont* font, float size, float wrap, const std::vector<std::string_view>& lines) {
  TextExtent e;
  for (auto line : lines) {
    ImVec2 s = font->CalcTextSizeA(size, FLT_MAX, wrap, line.data(), line.data() + line.size());
    s.y = std::max(s.y, size);
    e.sizes.push_back(s);
    e.width = std::max(e.width, s.x);
    e.height += s.y;
    for (size_t start = 0; start <= line.size();) {
      size_t end = std::min(line.find(' ', start), line.size());
      e.word = std::max(e.word, font->CalcTextSizeA(size, FLT_MAX, 0, line.data() + start, line.data() + end).x);
      start = end + 1;
    }
  }
  return e;
}

// Places `text` in `rect` (ImGui pixels) as the style aligns it, each line on
// its own; text too big for the box is drawn smaller, down to `least` pixels.
void DrawText(ImDrawList& dl, ImFont* font, float size, float least, const GuiStyle& style, const std::string& text, ImVec2 min,
              ImVec2 max, float padding) {
  if (text.empty()) return;
  min = {min.x + padding, min.y + padding};
  max = {max.x - padding, max.y - padding};
  float boxW = max.x - min.x, boxH = max.y - min.y;
  float wrap = style.wordWrap ? boxW : 0;
  int a = static_cast<int>(style.alignment);
  int column = a % 3, row = a / 3;  // left / centre / right; upper / middle / lower
  std::vector<std::string_view> lines = Lines(text);
  least = std::min(size, least);
  TextExtent e = Measure(font, size, wrap, lines);
  // Wrapped text must fit its longest word across; the rest, its longest line.
  for (int i = 0; i < 8 && size > least; ++i) {
    float k = std::min(boxW / std::max(wrap > 0 ? e.word : e.width, 1.0f), boxH / std::max(e.height, 1.0f));
    if (k >= 1) break;
    size = std::max(least, size * std::min(k, 0.95f));
    e = Measure(font, size, wrap, lines);
  }
  float y = min.y + (row == 0 ? 0 : row == 1 ? (boxH - e.height) / 2 : boxH - e.height);
  ImU32 colour = ToImColor(style.textColor);
  for (size_t i = 0; i < lines.size(); ++i) {
    float x = min.x + (column == 0 ? 0 : column == 1 ? (boxW - e.sizes[i].x) / 2 : boxW - e.sizes[i].x);
    dl.AddText(font, size, {x, y}, colour, lines[i].data(), lines[i].data() + lines[i].size(), wrap);
    y += e.sizes[i].y;
  }
}

}  // namespace

GuiDrawer::GuiDrawer(std::string fontPath) : fontPath_(std::move(fontPath)) {}

GuiDrawer::~GuiDrawer() {
  if (!context_) return;
  ContextSwitch use(context_);
  ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
  use.saved = use.saved == context_ ? nullptr : use.saved;
}

bool GuiDrawer::Start() {
  if (context_) return true;
  if (failed_) return false;
  ImGuiContext* saved = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // ImGui stops the program on a font file it cannot read, so the file is tried first.
  if (!fontPath_.empty() && std::ifstream(fontPath_).good()) io.Fonts->AddFontFromFileTTF(fontPath_.c_str(), kBakedFontSize);
  else io.Fonts->AddFontDefault();
  bool ok = ImGui_ImplOpenGL3_Init("#version 330 core");
  ImGui::SetCurrentContext(saved);
  if (!ok) {
    problem_ = "the immediate-mode pass is not drawn: ImGui's OpenGL3 backend did not start";
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    failed_ = true;
  }
  return ok;
}

void GuiDrawer::Draw(const GuiPass& pass, ViewRect screen, int appWidth, int appHeight) {
  if (pass.drawn().empty() || appWidth <= 0 || appHeight <= 0 || !Start()) return;
  ContextSwitch use(context_);
  ImGuiIO& io = ImGui::GetIO();
  // ImGui draws into the framebuffer from its lower-left corner up to the top
  // of the app's screen, so its top-left origin sits on the screen's top edge.
  int top = screen.y + screen.height;
  io.DisplaySize = ImVec2(static_cast<float>(screen.x + screen.width), static_cast<float>(top));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  io.DeltaTime = 1.0f / 60.0f;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();
  ImDrawList& dl = *ImGui::GetForegroundDrawList();
  Mapping map{static_cast<float>(screen.x), 0, static_cast<float>(screen.width) / static_cast<float>(appWidth),
              static_cast<float>(screen.height) / static_cast<float>(appHeight)};
  // What lies beyond the app's screen (a window wider than it) is cut off there.
  dl.PushClipRect(map(0, 0), map(static_cast<float>(appWidth), static_cast<float>(appHeight)), false);
  ImFont* font = io.Fonts->Fonts[0];
  for (const GuiDrawn& d : pass.drawn()) {
    ImVec2 min = map(d.rect.x, d.rect.y), max = map(d.rect.x + d.rect.z, d.rect.y + d.rect.w);
    float size = static_cast<float>(d.fontSize) * map.sy;
    float rounding = style_.cornerRadius * map.sy, padding = d.style.padding * map.sy;
    Color bg = d.style.background;
    bool pressed = d.kind == GuiDrawn::Kind::Button && d.pressed;
    if (pressed) {
      // The canvas's pressed look: darker and slightly smaller, about the centre.
      bg = style_.Press(bg, 1);
      ImVec2 c{(min.x + max.x) / 2, (min.y + max.y) / 2};
      float k = style_.pressed.scale;
      min = {c.x + (min.x - c.x) * k, c.y + (min.y - c.y) * k};
      max = {c.x + (max.x - c.x) * k, c.y + (max.y - c.y) * k};
      size *= k;
    }
    if (d.kind != GuiDrawn::Kind::Label && bg.a > 0) {
      // ImGui has no blur: rings of fading shadow, each a little larger, stand in for it.
      const UiStyle::Shadow& sh = style_.shadow;
      ImVec2 off{sh.offset.x * map.sx, -sh.offset.y * map.sy};
      for (int i = kShadowSteps; i >= 1 && sh.color.a > 0; --i) {
        float grow = sh.blur * map.sy * static_cast<float>(i) / kShadowSteps / 4;
        Color c = sh.color * Color(1, 1, 1, bg.a / kShadowSteps);
        dl.AddRectFilled({min.x + off.x - grow, min.y + off.y - grow}, {max.x + off.x + grow, max.y + off.y + grow}, ToImColor(c),
                         rounding + grow);
      }
      dl.AddRectFilled(min, max, ToImColor(bg), rounding);
    }
    if (d.kind == GuiDrawn::Kind::Window) dl.AddRect(min, max, ToImColor(kWindowEdge), rounding, 0, std::max(1.0f, 2 * map.sy));
    DrawText(dl, font, size, kMinFitTextSize * map.sy * (pressed ? style_.pressed.scale : 1), d.style, d.text, min, max, padding);
  }
  dl.PopClipRect();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace gemar
