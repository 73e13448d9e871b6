/*
 * Draws one frame of a world into the framebuffer the caller has bound, and keeps the GL resources
 * and camera picture that outlive a frame. Draw clears the whole target, fits the app's screen
 * into the viewport, then paints background, scene, canvases and immediate-mode GUI in that order,
 * since each covers the one before. With a ScreenLayer the same passes go into the layer first and
 * are put on the caller's framebuffer at the end. Faults found on the way are collected as text
 * for problem() and do not stop the drawing. Construction, drawing and destruction all need the GL
 * context current.
 */
#include "app/draw/frame_drawer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "app/draw/draw_context.h"
#include "app/draw/gui_drawer.h"
#include "app/draw/screen_layer.h"
#include "platform/ar/image_target.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

constexpr Color kBorder{0.07f, 0.07f, 0.08f, 1};

}  // namespace

// The style asset and the fonts of its families; an explicit font file stands in for both families.
struct Look {
  UiStyle style;
  std::string bodyFont, titleFont;
  std::string notes;
  explicit Look(const DrawOptions& o) {
    std::string error;
    // A style that does not load is only noted; the fonts below are then chosen from whatever
    // style holds.
    if (!LoadStyle(o.assetsDir + "/" + kStyleAsset, style, error)) notes = error;
    if (!o.fontPath.empty()) {
      bodyFont = titleFont = o.fontPath;
      return;
    }
    std::string note;
    bodyFont = FontFileFor(style.fonts.body, style.fonts.fallback, note);
    if (!note.empty()) notes += (notes.empty() ? "" : "\n") + note;
    // FontFileFor leaves the note alone when it finds the family, so the body font's note would
    // otherwise be reported a second time for the title.
    note.clear();
    titleFont = FontFileFor(style.fonts.title, style.fonts.fallback, note);
    if (!note.empty()) notes += (notes.empty() ? "" : "\n") + note;
  }
};

// The members' order matters: look comes first because gui is built from its body font path.
struct FrameDrawer::State {
  explicit State(const DrawOptions& o) : look(o), r(o.assetsDir), gui(look.bodyFont) {
    r.style = look.style;
    gui.SetStyle(look.style);
    // One sample and no fade need no layer, so the pointer stays null and Draw paints directly.
    if (o.samples > 1 || o.fadeSeconds > 0) layer = std::make_unique<ScreenLayer>(o.samples, o.fadeSeconds);
  }
  ~State() {
    // The camera texture is made by hand in SetCameraFrame, so it is deleted by hand here.
    if (cameraFrame.id) glDeleteTextures(1, &cameraFrame.id);
  }
  Look look;
  DrawResources r;
  GuiDrawer gui;
  std::string problem;
  Texture cameraFrame{0, 0, 0};  // id 0: no camera picture, the table top is drawn
  bool hasCameraFrame = false;
  std::unique_ptr<ScreenLayer> layer;  // null: the screen is drawn straight into the caller's framebuffer
};

FrameDrawer::FrameDrawer(DrawOptions options) : state_(std::make_unique<State>(options)) {
  std::string error;
  // Collects the faults of construction, one to a line; problem() adds those that can turn up
  // later.
  auto note = [&](const std::string& e) { state_->problem += (state_->problem.empty() ? "" : "\n") + e; };
  BuildMeshShaders(state_->r);  // problem() reports one that does not build
  if (!state_->r.quads.ok()) note(state_->r.quads.error());
  if (!state_->r.rounded.ok()) note(state_->r.rounded.error());
  if (!state_->look.notes.empty()) note(state_->look.notes);
  if (!state_->r.font.Load(state_->look.bodyFont, error)) note(error + " (text is not drawn)");
  // Titles fall back to the body font when their own does not load.
  if (!state_->r.titleFont.Load(state_->look.titleFont, error)) note(error + " (titles use the body font)");
}

FrameDrawer::~FrameDrawer() = default;

// Put together anew on each call, because textures, layer, shaders and GUI keep their own messages
// and may fail only once they are used. The construction faults come first.
std::string FrameDrawer::problem() const {
  std::string textures = state_->r.textures.problems();
  // The trailing newline goes so that the joins below do not leave an empty line.
  if (!textures.empty() && textures.back() == '\n') textures.pop_back();
  if (state_->layer && !state_->layer->problem().empty())
    textures += (textures.empty() ? "" : "\n") + state_->layer->problem();
  if (!state_->r.meshShaders.error().empty()) textures += (textures.empty() ? "" : "\n") + state_->r.meshShaders.error();
  if (!state_->gui.problem().empty()) textures += (textures.empty() ? "" : "\n") + state_->gui.problem();
  if (state_->problem.empty()) return textures;
  return textures.empty() ? state_->problem : state_->problem + "\n" + textures;
}

void FrameDrawer::SetCameraFrame(const uint8_t* rgb, int width, int height) {
  if (!rgb || width <= 0 || height <= 0) return ClearCameraFrame();
  Texture& t = state_->cameraFrame;
  // RGB rows are packed without padding: a row 5 pixels wide is 15 bytes, while GL's default
  // alignment of 4 would step 16 and skew the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A picture of the same size overwrites the existing storage; only a new size allocates again,
  // under the same texture id.
  if (t.id && t.width == width && t.height == height) {
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  } else {
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    // A new picture every frame: plain linear filtering, no mipmaps to rebuild.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.width = width;
    t.height = height;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  state_->hasCameraFrame = true;
}

// Only the flag drops; the texture is kept, so the next picture can reuse it.
void FrameDrawer::ClearCameraFrame() { state_->hasCameraFrame = false; }

bool FrameDrawer::hasCameraFrame() const { return state_->hasCameraFrame; }

void FrameDrawer::StartFade() {
  if (state_->layer) state_->layer->StartFade();
}

void FrameDrawer::Draw(World& world, int x, int y, int width, int height) {
  DrawResources& r = state_->r;
  // Trimmed before anything is laid out this frame, because glyphs refer to atlas textures that
  // trimming deletes.
  r.font.Trim();
  r.titleFont.Trim();
  GLint outer = 0;
  // The layer draws into a framebuffer of its own, so the caller's is remembered for End.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outer);
  // glClear obeys the scissor but not the viewport, so with the scissor off the border colour
  // fills the whole framebuffer.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glViewport(x, y, width, height);
  glClearColor(kBorder.r, kBorder.g, kBorder.b, kBorder.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const WorldOptions& o = world.options();
  ViewRect screen = FitScreen(o.screenWidth, o.screenHeight, {x, y, width, height});
  // With no room for the screen, the cleared border is the whole frame.
  if (screen.width <= 0 || screen.height <= 0) return;
  // Into the layer (multisampled, faded), the screen fills it; else straight in.
  bool layered = state_->layer && state_->layer->Begin(screen.width, screen.height);
  // Where the screen belongs in the caller's framebuffer. Inside the layer it starts at 0, 0
  // instead, and the passes below use that rectangle.
  ViewRect shown = screen;
  if (layered) screen = {0, 0, screen.width, screen.height};
  // The scissor confines the next clear, and the drawing after it, to the app's screen, so the
  // border stays.
  glEnable(GL_SCISSOR_TEST);
  glScissor(screen.x, screen.y, screen.width, screen.height);
  glViewport(screen.x, screen.y, screen.width, screen.height);

  Camera* camera = Camera::drawing(world);
  Color background = camera ? camera->backgroundColor : Color(0, 0, 0, 1);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // An AR scene shows what the phone's camera sees behind its content.
  const Texture* frame = state_->hasCameraFrame ? &state_->cameraFrame : nullptr;
  // Drawn after the clear and before the scene, and also when there is no camera to draw a scene
  // with.
  if (!world.FindObjectsOfType<ImageTarget>(true).empty()) DrawCameraBackground(r, screen, frame);
  if (camera) {
    SceneView view;
    view.view = camera->worldToCameraMatrix();
    // Left-handed, with depth from -1 to 1 as GL clips by default; the field of view is in degrees
    // and vertical.
    view.projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), camera->aspect(), camera->nearClipPlane,
                                            camera->farClipPlane);
    view.cameraPosition = camera->transform().position();
    view.cameraRight = camera->transform().right();
    view.cameraUp = camera->transform().up();
    view.markerPictures = frame == nullptr;
    DrawScene(world, r, view);
  }
  // The flat part of the screen goes on the resolved picture: it smooths its own edges.
  if (layered) state_->layer->Resolve();
  DrawCanvases(world, r, screen);
  state_->gui.Draw(world.gui(), screen, o.screenWidth, o.screenHeight);
  // Real time drives the fade, so it goes on while the world's scaled time stands still.
  if (layered) state_->layer->End(r, static_cast<GLuint>(outer), shown, world.time().realtimeSinceStartup);

  // Leaves fixed, plain state for whatever the caller draws next; the caller's earlier settings
  // are not put back.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glUseProgram(0);
  glBindVertexArray(0);
}

}  // namespace gemar
