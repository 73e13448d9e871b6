/*
 * Gives each of six operations its own path field, read at the moment of the call, so a changed
 * path counts from the next press. Bind exposes the fields and checks them from one table.
 */
#include "shell/nav_paths.h"

#include <utility>

#include "platform/reflect/bind.h"
#include "shell/scene_nav.h"

namespace gemar {

void NavPaths::SceneOne() { LoadPath(*this, scenePathOne); }
void NavPaths::SceneTwo() { LoadPath(*this, scenePathTwo); }
void NavPaths::SceneThree() { LoadPath(*this, scenePathThree); }
void NavPaths::SceneFour() { LoadPath(*this, scenePathFour); }
void NavPaths::SceneFive() { LoadPath(*this, scenePathFive); }
void NavPaths::SceneSix() { LoadPath(*this, scenePathSix); }

void NavPaths::Bind(TypeBuilder<NavPaths>& t) {
  // Pairs each field's scene name with its member pointer. Being static, the table can be read by
  // the check's lambda without a capture, even after Bind has returned.
  static constexpr std::pair<const char*, std::string NavPaths::*> kPaths[] = {
      {"scenePathOne", &NavPaths::scenePathOne},     {"scenePathTwo", &NavPaths::scenePathTwo},
      {"scenePathThree", &NavPaths::scenePathThree}, {"scenePathFour", &NavPaths::scenePathFour},
      {"scenePathFive", &NavPaths::scenePathFive},   {"scenePathSix", &NavPaths::scenePathSix}};
  t.Base<Behaviour>();
  for (auto [name, member] : kPaths) t.Field(name, member);
  t.Op("SceneOne", &NavPaths::SceneOne)
      .Op("SceneTwo", &NavPaths::SceneTwo)
      .Op("SceneThree", &NavPaths::SceneThree)
      .Op("SceneFour", &NavPaths::SceneFour)
      .Op("SceneFive", &NavPaths::SceneFive)
      .Op("SceneSix", &NavPaths::SceneSix);
  // An empty path is an unused button; a set one must name a scene of the build list.
  t.Check([](const NavPaths& n, CheckContext& ctx) {
    for (auto [name, member] : kPaths) {
      // Reads the field from the instance being checked. If scenePathTwo held an unknown "X", the
      // problem would start with `scenePathTwo: "X"`; each bad field gets its own problem.
      const std::string& path = n.*member;
      if (!path.empty() && !ctx.SceneExists(path))
        ctx.Problem(n, std::string(name) + ": \"" + path + "\" names no scene of the build list");
    }
  });
}

}  // namespace gemar
