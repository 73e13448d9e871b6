// The 3D part of a frame: opaque meshes and marker pictures first, the contact
// shadows on the markers over them, then see-through meshes from far to near, then the blended effects (line
// ribbons, 3D text, particle billboards) that test depth but do not write it.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "app/draw/draw_context.h"
#include "platform/ar/image_target.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/projector.h"
#include "platform/render/text_mesh.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// The scene's lights are directional and diffuse: lit at the vertices, the
// light is the same on flat faces and smooth across curved ones, and the
// software renderer does the sums once per vertex instead of once per pixel.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec2 uv;
uniform mat4 model;
uniform mat4 viewProjection;
uniform mat4 normalMatrix;
uniform float heightAmplitude;  // the material's "_HeightAmplitude": the top sways along x
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#ifdef LIT
uniform vec3 ambient;
uniform int lightCount;
uniform vec3 lightDirection[4];
uniform vec3 lightColor[4];
out vec3 vLightFront;
out vec3 vLightBack;
#endif
void main() {
  vec3 p = position + vec3(heightAmplitude * (position.y + 0.5), 0.0, 0.0);
  vec4 world = model * vec4(p, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(normalMatrix) * normal;
  vUv = uv;
#ifdef LIT
  // Lit on both sides (primitives are seen from inside too: planes, quads);
  // each pixel takes the side it shows.
  vec3 n = normalize(vNormal);
  vLightFront = vLightBack = ambient;
  for (int i = 0; i < lightCount; ++i) {
    float facing = dot(n, -lightDirection[i]);
    vLightFront += lightColor[i] * max(facing, 0.0);
    vLightBack += lightColor[i] * max(-facing, 0.0);
  }
#endif
  gl_Position = viewProjection * world;
}
)";

// The mesh program's features (see MeshFeature): a draw's program has only
// the code its material needs.
const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 color;
uniform vec4 emission;
#if defined(TEXTURED) || defined(NIGHT)
uniform sampler2D tex;
uniform vec4 texTransform;  // scale xy, offset zw
#endif
#ifdef NIGHT
uniform sampler2D nightTex;  // where the surface faces away from the light below
uniform vec4 lightPos;       // w 1: a point the light is at; w 0: xyz is the way the light shines
#endif
#ifdef LIT
uniform vec3 cameraPosition;
in vec3 vLightFront;
in vec3 vLightBack;
#endif
#ifdef PROJECTED
uniform mat4 projectorMatrix;
uniform sampler2D projectorTex;
uniform vec4 projectorColor;
uniform vec4 projectorTransform;
uniform float projectorOpacity;  // the material's "_Opacity" (1 without one)
uniform float projectorCircle;   // its "_MoveCirle": a ring of that size (< 0 without one)
#endif
out vec4 fragColor;
void main() {
#if defined(TEXTURED) || defined(NIGHT)
  vec2 uv = vUv * texTransform.xy + texTransform.zw;
  vec4 texel = texture(tex, uv);
#ifdef PATTERNED
  // The texture holds marks over the colour (alpha: how much they cover).
  vec4 albedo = vec4(mix(color.rgb, texel.rgb, texel.a), color.a);
#else
  vec4 albedo = color * texel;
#endif
#else
  vec4 albedo = color;
#endif
#ifdef NIGHT
  vec3 toLight = lightPos.w > 0.5 ? lightPos.xyz - vWorld : -lightPos.xyz;
  float facing = dot(normalize(vNormal), normalize(toLight));
  // The day side is lit as usual; the night side shows the night picture unlit.
  vec3 nightRgb = texture(nightTex, uv).rgb;
  float day = smoothstep(-0.15, 0.15, facing);
  fragColor = vec4(mix(nightRgb, albedo.rgb * (0.35 + 0.9 * max(facing, 0.0)), day) + emission.rgb, albedo.a);
#else
  vec3 rgb = albedo.rgb;
#ifdef LIT
  rgb = albedo.rgb * (dot(vNormal, cameraPosition - vWorld) < 0.0 ? vLightBack : vLightFront);
#endif
  rgb += emission.rgb;
#ifdef PROJECTED
  vec4 p = projectorMatrix * vec4(vWorld, 1.0);
  if (p.w > 0.0) {
    vec3 q = p.xyz / p.w;
    if (all(lessThanEqual(abs(q), vec3(1.0)))) {
      vec4 c = projectorColor * texture(projectorTex, (q.xy * 0.5 + 0.5) * projectorTransform.xy + projectorTransform.zw);
      // A round spot rather than the frustum's square; a ring when the
      // material has a circle size (4 reaches the spot's edge).
      float d = length(q.xy);
      c.a *= projectorOpacity * (1.0 - smoothstep(0.9, 1.0, d));
      if (projectorCircle >= 0.0) c.a *= 1.0 - smoothstep(0.0, 0.08, abs(d - projectorCircle * 0.25));
      rgb = mix(rgb, c.rgb, c.a);
    }
  }
#endif
  fragColor = vec4(rgb, albedo.a);
#endif
}
)";

// What a mesh's program does, bit by bit, in the order of kMeshFeatures.
enum MeshFeature : unsigned {
  kTextured = 1,   // a texture over the colour (not the white one)
  kPatterned = 2,  // the texture is a pattern's marks
  kNight = 4,      // a night side (and nothing else: it is lit its own way)
  kLit = 8,        // the scene's lights (the marker picture is unlit)
  kProjected = 16, // the projector's picture falls on it
};
const std::vector<std::string> kMeshFeatures = {"TEXTURED", "PATTERNED", "NIGHT", "LIT", "PROJECTED"};

struct MeshItem {
  Mat4 model;
  const Material* material;
  const GpuMesh* mesh;
  bool unlit;
  GLuint texture;
  float depth;
  GLuint nightTexture = 0;  // 0: no night side
  Color tint{1, 1, 1, 1};   // a model part's base colour
  bool patterned = false;
};

// Where the night side's light is: "_LightPos" (a point) wins over "_LightDir".
Vec4 NightLight(const Material& m) {
  if (m.HasVector("_LightPos")) return Vec4(Vec3(m.GetVector("_LightPos")), 1);
  return Vec4(Vec3(m.GetVector("_LightDir")), 0);
}

bool Shown(const Component& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

bool HasPose(TrackingStatus s) {
  return s == TrackingStatus::Detected || s == TrackingStatus::Tracked || s == TrackingStatus::ExtendedTracked;
}

Vec4 TexTransform(const Material& m) { return {m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y}; }

// What every mesh program of a frame shares: the view, the lights and the projector.
struct MeshFrame {
  Mat4 viewProjection{1};
  Vec3 cameraPosition{0};
  int lightCount = 0;
  Vec3 lightDirection[4];
  Vec3 lightColor[4];
  const Projector* projector = nullptr;
};

MeshFrame FrameOf(World& world, const SceneView& view) {
  MeshFrame f;
  f.viewProjection = view.projection * view.view;
  f.cameraPosition = view.cameraPosition;
  for (Light* light : world.FindObjectsOfType<Light>()) {
    if (!light->enabled() || f.lightCount == 4) continue;
    f.lightDirection[f.lightCount] = light->transform().forward();
    f.lightColor[f.lightCount] = Vec3(light->color) * light->intensity;
    ++f.lightCount;
  }
  if (f.lightCount == 0) {
    // A scene without lights would be flat ambient; light it from the viewer instead.
    f.lightDirection[0] = glm::normalize(Vec3(glm::inverse(view.view) * Vec4(0.2f, -0.4f, 1, 0)));
    f.lightColor[0] = Vec3(0.8f);
    f.lightCount = 1;
  }
  for (Projector* p : world.FindObjectsOfType<Projector>())
    if (p->enabled()) {
      f.projector = p;
      break;
    }
  return f;
}

// The frame's uniforms, on a program about to draw for the first time in the
// frame (uniforms a program does not have are ignored).
void SetFrame(Shader& s, const MeshFrame& f) {
  s.Set("viewProjection", f.viewProjection);
  s.Set("cameraPosition", f.cameraPosition);
  s.Set("ambient", Vec3(0.32f, 0.33f, 0.36f));
  s.Set("tex", 0);
  s.Set("projectorTex", 1);
  s.Set("nightTex", 2);
  s.Set("lightCount", f.lightCount);
  for (int i = 0; i < f.lightCount; ++i) {
    std::string at = "[" + std::to_string(i) + "]";
    s.Set(("lightDirection" + at).c_str(), f.lightDirection[i]);
    s.Set(("lightColor" + at).c_str(), f.lightColor[i]);
  }
  if (!f.projector) return;
  const Material& m = f.projector->material;
  s.Set("projectorMatrix", f.projector->viewProjectionMatrix());
  s.Set("projectorColor", m.color);
  s.Set("projectorTransform", TexTransform(m));
  auto opacity = m.floats.find("_Opacity");
  auto circle = m.floats.find("_MoveCirle");
  s.Set("projectorOpacity", opacity == m.floats.end() ? 1.0f : opacity->second);
  s.Set("projectorCircle", circle == m.floats.end() ? -1.0f : circle->second);
}

unsigned FeaturesOf(const MeshItem& item, const MeshFrame& f, GLuint white) {
  if (item.nightTexture) return kNight | (item.patterned ? kPatterned : 0u);
  unsigned set = item.unlit ? 0u : kLit;
  if (item.texture != white) set |= kTextured | (item.patterned ? kPatterned : 0u);
  if (f.projector) set |= kProjected;
  return set;
}

// `afterOpaque` draws between the opaque and the see-through meshes.
template <class AfterOpaque>
void DrawMeshes(World& world, DrawResources& r, const SceneView& view, AfterOpaque afterOpaque) {
  std::vector<MeshItem> opaque, clear;
  auto depthOf = [&](const Mat4& model) { return (view.view * model[3]).z; };
  for (MeshRenderer* mr : world.FindObjectsOfType<MeshRenderer>()) {
    if (!Shown(*mr)) continue;
    Mat4 model = mr->transform().localToWorldMatrix();
    const Material& m = mr->drawnMaterial();
    if (mr->model) {
      // Each part of a model in its own base colour and texture, times the material's colour.
      for (const GpuModelPart& part : r.meshes.Of(mr->model)) {
        MeshItem item{model, &m, &part.mesh, false, part.texture ? part.texture : r.textures.white().id, depthOf(model)};
        item.tint = part.baseColor;
        (m.color.a * part.baseColor.a < 0.999f ? clear : opaque).push_back(item);
      }
      continue;
    }
    bool patterned = m.pattern.kind != PatternKind::None;
    GLuint tex = patterned ? r.textures.Of(m.pattern).id : r.textures.Get(m.texture).id;
    const GpuMesh* mesh = mr->shape.kind != ShapeKind::None ? &r.meshes.Of(mr->shape) : &r.meshes.Primitive(mr->mesh);
    MeshItem item{model, &m, mesh, false, tex, depthOf(model)};
    item.patterned = patterned;
    const std::string& nightPicture = m.GetTexture("_NightTex");
    if (!nightPicture.empty() && (m.HasVector("_LightPos") || m.HasVector("_LightDir")))
      item.nightTexture = r.textures.Get(nightPicture).id;
    (m.color.a < 0.999f ? clear : opaque).push_back(item);
  }
  // The printed marker, where the tracker sees it: a picture on the target's x-z plane.
  static const Material kMarkerMaterial;
  for (ImageTarget* target : world.FindObjectsOfType<ImageTarget>()) {
    if (!view.markerPictures || !Shown(*target) || !HasPose(target->status())) continue;
    const Texture& t = r.textures.GetOr(kMarkerPicture, [] { return MarkerStandInPicture(256); });
    float depth = target->width * static_cast<float>(t.height) / static_cast<float>(std::max(1, t.width));
    // The plane mesh is 10 units across; its v axis runs along +z.
    Mat4 model = math::TRS(target->transform().position(), target->transform().rotation(),
                           Vec3(target->width / 10, 1, depth / 10));
    opaque.push_back({model, &kMarkerMaterial, &r.meshes.Primitive(Mesh::Plane), true, t.id, depthOf(model)});
  }
  std::stable_sort(clear.begin(), clear.end(), [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
  // Opaque meshes near to far: what is hidden behind them fails the depth test before it is shaded.
  std::stable_sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) { return a.depth < b.depth; });

  MeshFrame frame = FrameOf(world, view);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, frame.projector ? r.textures.Get(frame.projector->material.texture).id : r.textures.white().id);
  glActiveTexture(GL_TEXTURE0);
  bool viewMirrored = glm::determinant(glm::mat3(view.view)) < 0;
  bool cull = true;  // see-through meshes show their far side through the near one
  Shader* current = nullptr;
  std::vector<const Shader*> set;  // the programs given this frame's uniforms
  auto draw = [&](const MeshItem& item) {
    Shader* s = r.meshShaders.Get(FeaturesOf(item, frame, r.textures.white().id));
    if (!s) return;
    if (s != current) {
      s->Use();
      current = s;
      if (std::find(set.begin(), set.end(), s) == set.end()) {
        SetFrame(*s, frame);
        set.push_back(s);
      }
    }
    s->Set("model", item.model);
    s->Set("normalMatrix", glm::transpose(glm::inverse(item.model)));
    // A "_TintColor" (the glow shaders' tint) colours the whole surface.
    auto tint = item.material->colors.find("_TintColor");
    Color by = tint == item.material->colors.end() ? Color(1) : tint->second;
    s->Set("color", item.material->color * by * item.tint);
    s->Set("emission", Color(Vec3(item.material->emission) * Vec3(by), item.material->emission.a));
    s->Set("texTransform", TexTransform(*item.material));
    s->Set("heightAmplitude", item.material->GetFloat("_HeightAmplitude"));
    if (item.nightTexture) {
      s->Set("lightPos", NightLight(*item.material));
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, item.nightTexture);
      glActiveTexture(GL_TEXTURE0);
    }
    glBindTexture(GL_TEXTURE_2D, item.texture);
    // An opaque closed surface shows only its outside: the triangles facing away are not drawn.
    // Which way round they wind on the screen follows the mesh, a mirroring model and the view.
    if (cull && item.mesh->facing != 0) {
      glEnable(GL_CULL_FACE);
      bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
      glFrontFace((item.mesh->facing > 0) != (mirrored != viewMirrored) ? GL_CW : GL_CCW);
    } else {
      glDisable(GL_CULL_FACE);
    }
    MeshLibrary::Draw(*item.mesh);
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  for (auto& item : opaque) draw(item);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  afterOpaque();
  current = nullptr;
  cull = false;
  for (auto& item : clear) draw(item);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

// A glowing line's halo: this many times the line's width, in its glow colour.
constexpr float kGlowWidth = 4;
const char* kGlowColor = "_MKGlowColor";

// One ribbon along the points, `widthScale` times the line's own width, each
// point coloured by `colorAt`.
template <class ColorAt>
void AddRibbon(QuadBatch& quads, const std::vector<Vec3>& p, const std::vector<float>& along,
               const std::vector<Vec3>& side, float widthScale, ColorAt colorAt) {
  float total = along.back() > 0 ? along.back() : 1;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    float u0 = along[i] / total, u1 = along[i + 1] / total;
    Vec3 s0 = side[i] * widthScale, s1 = side[i + 1] * widthScale;
    Color c0 = colorAt(i), c1 = colorAt(i + 1);
    quads.Add({p[i] - s0, {u0, 0}, c0}, {p[i + 1] - s1, {u1, 0}, c1}, {p[i + 1] + s1, {u1, 1}, c1}, {p[i] + s0, {u0, 1}, c0});
  }
}

void DrawLines(World& world, DrawResources& r, const SceneView& view) {
  for (LineRenderer* line : world.FindObjectsOfType<LineRenderer>()) {
    if (!Shown(*line) || line->positions.size() < 2) continue;
    std::vector<Vec3> p = line->WorldPositions();
    if (line->loop && p.size() > 2) p.push_back(p.front());
    std::vector<float> along(p.size(), 0);
    for (size_t i = 1; i < p.size(); ++i) along[i] = along[i - 1] + glm::length(p[i] - p[i - 1]);
    float total = along.back() > 0 ? along.back() : 1;
    std::vector<Vec3> side(p.size());
    std::vector<Color> color(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
      Vec3 tangent = p[std::min(i + 1, p.size() - 1)] - p[i > 0 ? i - 1 : 0];
      Vec3 across = glm::cross(tangent, view.cameraPosition - p[i]);
      float len = glm::length(across);
      across = len > 1e-9f ? across / len : view.cameraRight;
      float t = along[i] / total;
      side[i] = across * (math::Lerp(line->startWidth, line->endWidth, t) / 2);
      color[i] = math::Lerp(line->startColor, line->endColor, t) * line->material.color;
    }
    // A glow material ("_MKGlowColor") gets a soft halo first, the line over it.
    if (auto glow = line->material.colors.find(kGlowColor); glow != line->material.colors.end()) {
      r.quads.SetTexture(r.textures.Made("glow band", [] { return GlowBandPicture(64); }).id);
      AddRibbon(r.quads, p, along, side, kGlowWidth, [c = glow->second * Color(1, 1, 1, 0.8f)](size_t) { return c; });
    }
    r.quads.SetTexture(r.textures.Get(line->material.texture).id);
    AddRibbon(r.quads, p, along, side, 1, [&](size_t i) { return color[i]; });
  }
}

void DrawTextMeshes(World& world, DrawResources& r, const SceneView& view) {
  constexpr float kBakePixels = 64;  // the atlas size 3D text is laid out with
  for (TextMesh* tm : world.FindObjectsOfType<TextMesh>()) {
    if (!Shown(*tm) || tm->text.empty()) continue;
    TextLayout layout = r.font.Layout(tm->text, kBakePixels, {0, 0}, tm->anchor, false);
    if (layout.glyphs.empty()) continue;
    Mat4 model = tm->transform().localToWorldMatrix();
    // Seen from its back (the camera on its +z side) the text would read
    // mirrored: turn it to read left to right from there too.
    if ((glm::inverse(model) * Vec4(view.cameraPosition, 1)).z > 0) model = model * glm::scale(Mat4(1), Vec3(-1, 1, 1));
    float k = tm->emSize() / kBakePixels;
    r.quads.SetTexture(layout.texture, true);
    for (const PlacedGlyph& g : layout.glyphs) {
      auto at = [&](float x, float y) { return Vec3(model * Vec4(x * k, y * k, 0, 1)); };
      Vec4 q = g.rect;
      r.quads.Add({at(q.x, q.y), {g.uv.x, g.uv.y}, tm->color}, {at(q.x + q.z, q.y), {g.uv.z, g.uv.y}, tm->color},
                  {at(q.x + q.z, q.y + q.w), {g.uv.z, g.uv.w}, tm->color}, {at(q.x, q.y + q.w), {g.uv.x, g.uv.w}, tm->color});
    }
  }
}

// A particle material with "_Additive" above 0 adds its light to what lies
// behind (sparks, glows); otherwise particles are blended by their alpha.
bool Additive(const Material& m) { return m.GetFloat("_Additive") > 0; }

// Particles are soft round sprites facing the camera: the dot picture fades
// from a bright centre to nothing at its rim (or the material's own picture).
void DrawParticles(World& world, DrawResources& r, const SceneView& view) {
  bool adding = false;
  for (ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
    if (!Shown(*ps) || ps->particles().empty()) continue;
    if (Additive(ps->material) != adding) {
      r.quads.Flush();
      adding = !adding;
      glBlendFunc(GL_SRC_ALPHA, adding ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    if (ps->material.texture.empty())
      r.quads.SetTexture(r.textures.Made("particle dot", [] { return ParticleDotPicture(64); }).id);
    else
      r.quads.SetTexture(r.textures.Get(ps->material.texture).id);
    Color c = ps->startColor * ps->material.color;
    Vec3 right = view.cameraRight * (ps->startSize / 2), up = view.cameraUp * (ps->startSize / 2);
    for (const auto& p : ps->particles()) {
      Vec3 o = p.position;
      r.quads.Add({o - right - up, {0, 0}, c}, {o + right - up, {1, 0}, c}, {o + right + up, {1, 1}, c}, {o - right + up, {0, 1}, c});
    }
  }
  r.quads.Flush();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

ShaderVariants MeshShaders() { return ShaderVariants("meshes", kMeshVertex, kMeshFragment, kMeshFeatures); }

void BuildMeshShaders(DrawResources& r) {
  for (unsigned set : {unsigned{kLit}, kLit | kTextured, unsigned{kTextured}}) r.meshShaders.Get(set);
}

void DrawScene(World& world, DrawResources& r, const SceneView& view) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawMeshes(world, r, view, [&] {
    r.quads.Begin(view.projection * view.view);
    DrawContactShadows(world, r);
  });
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  r.quads.Begin(view.projection * view.view);
  DrawLines(world, r, view);
  DrawTextMeshes(world, r, view);
  DrawParticles(world, r, view);
  r.quads.Flush();
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

void DrawCameraBackground(DrawResources& r, ViewRect screen, const Texture* frame) {
  const Texture& t = frame ? *frame : r.textures.GetOr(kCameraPicture, [] { return TableTopPicture(540, 960); }, false);
  // Cover the screen: crop the picture's longer side, as a camera preview does.
  float pictureAspect = static_cast<float>(t.width) / static_cast<float>(t.height);
  float screenAspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  Vec4 uv{0, 0, 1, 1};
  if (pictureAspect > screenAspect) {
    float keep = screenAspect / pictureAspect;
    uv.x = (1 - keep) / 2;
    uv.z = uv.x + keep;
  } else {
    float keep = pictureAspect / screenAspect;
    uv.y = (1 - keep) / 2;
    uv.w = uv.y + keep;
  }
  // The camera's rows come top first: its v runs down the picture.
  if (frame) std::swap(uv.y, uv.w);
  glDisable(GL_BLEND);
  r.quads.Begin(glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
  r.quads.SetTexture(t.id);
  r.quads.AddRect({0, 0, 1, 1}, uv, {1, 1, 1, 1});
  r.quads.Flush();
}

}  // namespace gemar
