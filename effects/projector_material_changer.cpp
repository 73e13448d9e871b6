/*
 * Animates one float on the projector's material, with TimeRate as the clock and Undo marking the
 * second half of the circle animation. Start must run first, since it works out the phase lengths
 * and finds the projector; without one, Update returns at once. Neither mode loops: once its time
 * is up, the last value written stays on the material.
 */
#include "effects/projector_material_changer.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

namespace {
constexpr const char* kInstance = "(Instance)";
}

void ProjectorMaterialChanger::Start() {
  Undo = false;
  // Splits the fade into a short rise and a long fall: a Timer of 2 gives 0.2 and 1.8.
  TimerPlus = Timer / 10;
  TimerMinus = Timer / 10 * 9;
  Projector* projector = gameObject().GetComponent<Projector>();
  if (!projector) {
    world().log().Warning("ProjectorMaterialChanger: no Projector on this object", gameObject().Path());
    return;
  }
  projector_ = projector;
  // The projector holds its own material already; it is named as a copy so
  // that it reads as this object's own.
  if (!projector->material.name.ends_with(kInstance)) projector->material.name += std::string(" ") + kInstance;
}

// The pointer leads into the projector itself, so it is fetched anew for each update and not
// stored.
Material* ProjectorMaterialChanger::Mat() {
  Projector* p = projector_.get();
  return p ? &p->material : nullptr;
}

void ProjectorMaterialChanger::Update() {
  Material* mat = Mat();
  if (!mat) return;
  float dt = world().time().deltaTime;
  if (opacity) {
    if (TimeRate > Timer || Undo) return;
    TimeRate += dt;
    if (PlusAndMinus) {
      // Both phases use the time since the start. With a Timer of 2, 0.1 s gives 0.5 on the way
      // up, and 0.9 s gives 0.5 on the way down, which reaches 0 at 1.8 s.
      if (TimeRate < TimerPlus) value = math::Lerp(0.0f, 1.0f, TimeRate / TimerPlus);
      if (TimeRate > TimerPlus) value = math::Lerp(1.0f, 0.0f, TimeRate / TimerMinus);
    } else {
      value = math::Lerp(1.0f, 0.0f, TimeRate / Timer);
    }
    mat->SetFloat("_Opacity", value);
    return;
  }
  // Circle mode: grow, turn, shrink.
  if (TimeRate <= Timer && !Undo) {
    TimeRate += dt;
    value = math::Lerp(0.01f, 4.0f, TimeRate / Timer);
    mat->SetFloat("_MoveCirle", value);
  }
  // Growth is over: the clock restarts for the shrink, whose first step follows in this same
  // update and overwrites the value just set. Undo stays true from here on, which keeps the growth
  // from starting again.
  if (TimeRate >= Timer && !Undo) {
    TimeRate = 0;
    Undo = true;
  }
  if (TimeRate < Timer && !Undo) return;
  if (TimeRate <= Timer) {
    TimeRate += dt;
    value = math::Lerp(4.0f, 0.01f, TimeRate / Timer);
    mat->SetFloat("_MoveCirle", value);
  }
}

void ProjectorMaterialChanger::Bind(TypeBuilder<ProjectorMaterialChanger>& t) {
  t.Base<Behaviour>()
      .Field("Timer", &ProjectorMaterialChanger::Timer)
      .Field("opacity", &ProjectorMaterialChanger::opacity)
      .Field("PlusAndMinus", &ProjectorMaterialChanger::PlusAndMinus)
      .State("value", &ProjectorMaterialChanger::value)
      .State("TimeRate", &ProjectorMaterialChanger::TimeRate)
      .State("TimerPlus", &ProjectorMaterialChanger::TimerPlus)
      .State("TimerMinus", &ProjectorMaterialChanger::TimerMinus)
      .State("Undo", &ProjectorMaterialChanger::Undo)
      .Check([](const ProjectorMaterialChanger& p, CheckContext& ctx) {
        if (!p.gameObject().GetComponent<Projector>()) ctx.Problem(p, "no Projector on this object");
      });
}

}  // namespace gemar
