#include "app/draw/frame_drawer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "app/draw/draw_context.h"
#include "app/draw/gui_drawer.h"
#include "platform/ar/image_target.h"
#include "platform/render/camera.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

constexpr Color kBorder{0.07f, 0.07f, 0.08f, 1};

}  // namespace

struct FrameDrawer::State {
  explicit State(const DrawOptions& o)
      : r(o.assetsDir), gui(o.fontPath.empty() ? DefaultFontPath() : o.fontPath) {}
  DrawResources r;
  GuiDrawer gui;
  std::string problem;
};

FrameDrawer::FrameDrawer(DrawOptions options) : state_(std::make_unique<State>(options)) {
  std::string error;
  auto note = [&](const std::string& e) { state_->problem += (state_->problem.empty() ? "" : "\n") + e; };
  if (!BuildMeshShader(state_->r.meshShader, error)) note(error);
  if (!state_->r.quads.ok()) note(state_->r.quads.error());
  std::string font = options.fontPath.empty() ? DefaultFontPath() : options.fontPath;
  if (!state_->r.font.Load(font, error)) note(error + " (text is not drawn)");
}

FrameDrawer::~FrameDrawer() = default;

std::string FrameDrawer::problem() const {
  std::string textures = state_->r.textures.problems();
  if (!textures.empty() && textures.back() == '\n') textures.pop_back();
  if (!state_->gui.problem().empty()) textures += (textures.empty() ? "" : "\n") + state_->gui.problem();
  if (state_->problem.empty()) return textures;
  return textures.empty() ? state_->problem : state_->problem + "\n" + textures;
}

void FrameDrawer::Draw(World& world, int x, int y, int width, int height) {
  DrawResources& r = state_->r;
  r.font.Trim();
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glViewport(x, y, width, height);
  glClearColor(kBorder.r, kBorder.g, kBorder.b, kBorder.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const WorldOptions& o = world.options();
  ViewRect screen = FitScreen(o.screenWidth, o.screenHeight, {x, y, width, height});
  if (screen.width <= 0 || screen.height <= 0) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(screen.x, screen.y, screen.width, screen.height);
  glViewport(screen.x, screen.y, screen.width, screen.height);

  Camera* camera = Camera::main(world);
  Color background = camera ? camera->backgroundColor : Color(0, 0, 0, 1);
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // An AR scene shows what the phone's camera sees behind its content.
  if (!world.FindObjectsOfType<ImageTarget>(true).empty()) DrawCameraBackground(r, screen);
  if (camera) {
    SceneView view;
    view.view = camera->worldToCameraMatrix();
    view.projection = glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), camera->aspect(), camera->nearClipPlane,
                                            camera->farClipPlane);
    view.cameraPosition = camera->transform().position();
    view.cameraRight = camera->transform().right();
    view.cameraUp = camera->transform().up();
    DrawScene(world, r, view);
  }
  DrawCanvases(world, r, screen);
  state_->gui.Draw(world.gui(), screen, o.screenWidth, o.screenHeight);

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glUseProgram(0);
  glBindVertexArray(0);
}

}  // namespace gemar
