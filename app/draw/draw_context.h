// What the drawing passes share: the GL resources made once per drawer, and
// the view of the frame being drawn. Used only inside app/draw/.
#pragma once

#include <map>
#include <string>

#include "app/draw/font.h"
#include "app/draw/meshes.h"
#include "app/draw/quad_batch.h"
#include "app/draw/rounded_rects.h"
#include "app/draw/shader.h"
#include "app/draw/texture_cache.h"
#include "app/draw/view_fit.h"
#include "platform/ui/style.h"

namespace gemar {

class World;
class Button;

// The mesh programs for each set of material features (scene_pass.cpp).
ShaderVariants MeshShaders();

struct DrawResources {
  explicit DrawResources(const std::string& assetsDir) : textures(assetsDir), meshShaders(MeshShaders()) {}
  MeshLibrary meshes;
  QuadBatch quads;
  TextureCache textures;
  Font font;       // body text (and the 3D text of scenes)
  Font titleFont;  // titles on the canvas; body text's font when it did not load
  ShaderVariants meshShaders;
  std::string problem;
  // The canvas's look: the style asset, and its rounded controls and shadows.
  UiStyle style;
  RoundedRects rounded;
  // When each button recently held down was last seen pressed (world time), so
  // its pressed look fades out after the release. Drawing only.
  std::map<const Button*, double> lastPressed;
};

struct SceneView {
  Mat4 view{1};
  Mat4 projection{1};
  Vec3 cameraPosition{0, 0, 0};
  Vec3 cameraRight{1, 0, 0};
  Vec3 cameraUp{0, 1, 0};
  // The printed marker is drawn where the tracker sees it, standing in for the
  // camera's view of it; off when the camera's own picture is the background.
  bool markerPictures = true;
};

// The marker picture's asset and the camera background's asset, under assets/.
inline constexpr const char* kMarkerPicture = "marker/gem.png";
inline constexpr const char* kCameraPicture = "camera/table.png";

// Builds the mesh programs most draws use (lit, with and without a texture;
// the marker picture) before the first frame, so that a fault shows at once.
void BuildMeshShaders(DrawResources& r);
// The camera background covering the screen (cropped to keep its aspect): the
// camera's own picture when `frame` is given (its rows uploaded top first),
// otherwise the table-top picture.
void DrawCameraBackground(DrawResources& r, ViewRect screen, const Texture* frame = nullptr);
// Everything the main camera sees: meshes, markers, line drawers, 3D text, particles.
void DrawScene(World& world, DrawResources& r, const SceneView& view);
// The soft shadows of the content on each tracked marker's plane, into the
// quad batch begun in the scene's view (blending on, depth test on, no depth writes).
void DrawContactShadows(World& world, DrawResources& r);
// The canvases in their sorting order, over everything else.
void DrawCanvases(World& world, DrawResources& r, ViewRect screen);

}  // namespace gemar
