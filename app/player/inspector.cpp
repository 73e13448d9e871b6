/*
 * Picks the object under a screen point by casting the main camera's ray against renderer bounds,
 * and turns component fields into YAML text and back. EditField parses the text, hands it to the
 * field's reader with an EditContext, then runs what the reader deferred. The collected error is
 * looked at only after that, so a fault found late still fails the edit.
 */
#include "app/player/inspector.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/reflect/type_info.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

// The distance along the ray to the box, or a negative number when it misses (slab test).
float HitDistance(const Ray& ray, const Bounds& b) {
  Vec3 lo = b.min(), hi = b.max();
  // Starting near at 0 gives 0 for an origin inside the box and a miss for a box behind it. With
  // the origin at 0, direction 1 and faces at 2 and 4, the axis narrows the range to 2…4 and the
  // hit is at 2.
  float near = 0, far = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    float o = ray.origin[axis], d = ray.direction[axis];
    // A ray parallel to this pair of faces never crosses them, so only the origin's place between
    // them counts; dividing by d could give infinities or NaN.
    if (std::abs(d) < 1e-8f) {
      if (o < lo[axis] || o > hi[axis]) return -1;
      continue;
    }
    float t1 = (lo[axis] - o) / d, t2 = (hi[axis] - o) / d;
    near = std::max(near, std::min(t1, t2));
    far = std::min(far, std::max(t1, t2));
    if (near > far) return -1;
  }
  return near;
}

// A field edit is read as a scene file's value is, against the live scene.
class EditContext : public LoadContext {
 public:
  explicit EditContext(World& world) : world_(world) {}
  void Error(const YAML::Node&, const std::string& message) override {
    // The first message is kept, since later ones may only follow from it.
    if (error.empty()) error = message;
  }
  void Defer(std::function<void()> fn) override { later.push_back(std::move(fn)); }
  GameObject* FindObject(const std::string& path) override { return world_.Find(path, true); }
  GameObject* FindTemplate(const std::string&) override { return nullptr; }
  std::string Asset(const YAML::Node& at, const std::string& relative) override {
    std::filesystem::path rel(relative);
    bool inside = !relative.empty() && rel.is_relative() && std::find(rel.begin(), rel.end(), "..") == rel.end();
    std::string full = world_.options().assetsDir + "/" + relative;
    std::error_code ec;  // a typed name may be too long for the file system
    if (inside && std::filesystem::is_regular_file(full, ec)) return full;
    Error(at, "missing asset \"" + relative + "\"");
    return "";
  }
  World& world() override { return world_; }

  std::string error;
  std::vector<std::function<void()>> later;

 private:
  World& world_;
};

}  // namespace

GameObject* PickObject(const World& world, Vec2 screen) {
  Camera* camera = Camera::main(world);
  if (!camera) return nullptr;
  Ray ray = camera->ScreenPointToRay(screen);
  GameObject* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (Renderer* r : world.FindObjectsOfType<Renderer>()) {
    if (!r->isActiveAndEnabled()) continue;
    float d = HitDistance(ray, r->bounds());
    // On equal distances the renderer found first stays.
    if (d >= 0 && d < best) {
      best = d;
      nearest = &r->gameObject();
    }
  }
  return nearest;
}

std::string FieldText(const Component& c, const FieldInfo& field) {
  YAML::Emitter out;
  out.SetMapFormat(YAML::Flow);
  out.SetSeqFormat(YAML::Flow);
  out << field.write(c);
  return out.c_str();
}

bool EditField(World& world, Component& c, const FieldInfo& field, const std::string& text, std::string& error) {
  if (field.readOnly) {
    error = field.name + " is the component's own working state";
    return false;
  }
  YAML::Node value;
  try {
    value = YAML::Load(text);
  } catch (const YAML::Exception& e) {
    error = e.msg;
    return false;
  }
  EditContext ctx(world);
  bool ok = field.read(c, value, ctx);
  // These run while ctx still exists, because they may report into its error.
  for (auto& fn : ctx.later) fn();
  error = ctx.error;
  if (ok && error.empty()) return true;
  if (error.empty()) error = "\"" + text + "\" does not fit " + field.name;
  return false;
}

}  // namespace gemar
