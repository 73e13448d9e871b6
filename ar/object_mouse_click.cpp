#include "ar/object_mouse_click.h"

#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {

constexpr float kPeak = 0.5f;   // seconds of growth
constexpr float kGrowth = 4.0f;  // local scale per second, on every axis

}  // namespace

void ObjectMouseClick::Start() {
  if (GameObject* obj = showObject.get()) obj->SetActive(false);
  if (!gameObject().GetComponent<Collider>())
    world().log().Format("ObjectMouseClick \"{}\": no collider: taps never reach it", gameObject().Path());
}

void ObjectMouseClick::OnMouseUpAsButton() { StartCoroutine(Press(), "Press"); }

// The scale moves by kGrowth for every second `time` moves, so the object is
// back at its own size whenever `time` is back at 0, however many routines run.
Routine ObjectMouseClick::Press() {
  if (GameObject* obj = showObject.get()) obj->SetActive(false);
  growing = true;
  for (;;) {
    if (growing && time >= kPeak) growing = false;
    if (!growing && time <= 0) break;
    float dt = world().time().deltaTime * (growing ? 1.0f : -1.0f);
    time += dt;
    transform().localScale += Vec3(kGrowth * dt);
    co_await NextFrame{};
  }
  if (GameObject* obj = showObject.get()) obj->SetActive(!obj->activeSelf());
}

void ObjectMouseClick::Bind(TypeBuilder<ObjectMouseClick>& t) {
  t.Base<Behaviour>()
      .Required("showObject", &ObjectMouseClick::showObject)
      .State("time", &ObjectMouseClick::time)
      .State("growing", &ObjectMouseClick::growing)
      .Check([](const ObjectMouseClick& c, CheckContext& ctx) {
        if (!c.gameObject().GetComponent<Collider>()) ctx.Problem(c, "the object has no collider: taps never reach it");
      });
}

}  // namespace gemar
