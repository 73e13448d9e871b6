// Contact shadows: each object placed on a tracked marker casts a soft dark
// blob on the marker's plane (its local x-z plane), under the object's
// footprint. The blob is darkest and tightest when the object sits on the
// plane and fades and spreads as it rises, so content reads as standing on
// the gem rather than floating over the picture.
#include <algorithm>
#include <optional>

#include "app/draw/draw_context.h"
#include "platform/ar/image_target.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

constexpr float kDarkest = 0.75f;   // the blob's alpha under an object touching the plane
constexpr float kReach = 2.5f;      // gone once the object is this many footprint radii above the plane
constexpr float kMargin = 1.5f;     // the blob's soft rim reaches past the footprint
constexpr float kSpread = 0.6f;     // and wider again per unit of height
constexpr float kLift = 0.0005f;    // above the plane, as a share of the marker's width
constexpr float kFlat = 0.1f;       // thinner than this share of its footprint: lies on the plane, casts nothing

bool Shown(const Component& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

bool HasPose(TrackingStatus s) {
  return s == TrackingStatus::Detected || s == TrackingStatus::Tracked || s == TrackingStatus::ExtendedTracked;
}

// The box around the object's opaque meshes in the marker's local space, if it has any.
std::optional<Bounds> FootprintOf(GameObject& object, const Mat4& worldToMarker) {
  std::optional<Bounds> box;
  for (MeshRenderer* mr : object.GetComponentsInChildren<MeshRenderer>()) {
    if (!Shown(*mr) || mr->drawnMaterial().color.a < 0.999f) continue;
    Bounds b = mr->bounds(worldToMarker * mr->transform().localToWorldMatrix());
    if (!box) box = b;
    else {
      box->Encapsulate(b.min());
      box->Encapsulate(b.max());
    }
  }
  return box;
}

}  // namespace

void DrawContactShadows(World& world, DrawResources& r) {
  bool begun = false;
  for (ImageTarget* target : world.FindObjectsOfType<ImageTarget>()) {
    if (!target->contactShadow || !Shown(*target) || !HasPose(target->status())) continue;
    Mat4 markerToWorld = target->transform().localToWorldMatrix();
    Mat4 worldToMarker = glm::inverse(markerToWorld);
    for (Transform* child : target->transform().children()) {
      if (!child->gameObject().activeInHierarchy()) continue;
      std::optional<Bounds> box = FootprintOf(child->gameObject(), worldToMarker);
      if (!box) continue;
      Vec3 lo = box->min(), e = box->extents;
      float radius = std::max(e.x, e.z);
      if (radius <= 0 || box->size().y < kFlat * radius) continue;
      float height = std::max(lo.y, 0.0f);
      float fade = 1 - std::clamp(height / (kReach * radius), 0.0f, 1.0f);
      if (fade <= 0) continue;
      if (!begun) {
        r.quads.SetTexture(r.textures.Made("contact shadow", [] { return ShadowBlobPicture(64); }).id);
        begun = true;
      }
      float grow = kMargin + kSpread * height / radius;
      // A thin object still casts a round-ish blob, not a line.
      float rx = e.x * grow + radius * 0.2f, rz = e.z * grow + radius * 0.2f;
      float y = kLift * target->width;
      Color c{0, 0, 0, kDarkest * fade * fade};
      auto at = [&](float x, float z) { return Vec3(markerToWorld * Vec4(box->center.x + x, y, box->center.z + z, 1)); };
      r.quads.Add({at(-rx, -rz), {0, 0}, c}, {at(rx, -rz), {1, 0}, c}, {at(rx, rz), {1, 1}, c}, {at(-rx, rz), {0, 1}, c});
    }
  }
  r.quads.Flush();
}

}  // namespace gemar
