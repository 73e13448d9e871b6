// Shared by the story and catch-game tests: a test world on the bare stage of
// tests/fixtures/story/ (a camera and the butterfly templates), with ways to
// build flocks in code and to find the copies they spawn.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "story/global_flock.h"
#include "story/monarch_flock.h"
#include "tests/support/test_world.h"

namespace gemar::testing {

class StoryWorld : public TestWorld {
 public:
  StoryWorld() : TestWorld(AppRegistry(), RepoOptions("tests/fixtures/story")) {
    EXPECT_TRUE(Load("Scenes/Story/Flock"));
    Step();
  }

  GameObject* Template(const std::string& name) const {
    for (auto& t : world.templates())
      if (t->name == name) return t.get();
    ADD_FAILURE() << "no template " << name;
    return nullptr;
  }
  std::vector<Handle<GameObject>> Templates(const std::vector<std::string>& names) const {
    std::vector<Handle<GameObject>> out;
    for (auto& n : names) out.emplace_back(Template(n));
    return out;
  }
  // A flock object; it spawns when it starts, in the next frame.
  GlobalFlock* MakeFlock(const std::vector<std::string>& templates, int count, bool ordered = false,
                         Vec3 at = {0, 0, 0}) {
    GameObject* o = Make("Flock");
    o->transform().SetPosition(at);
    auto* f = Add<GlobalFlock>(o);
    f->butterflyTemplates = Templates(templates);
    f->numButterflies = count;
    f->ordered = ordered;
    return f;
  }
  static MonarchFlock* Agent(const Handle<GameObject>& entry) {
    return entry ? entry->GetComponent<MonarchFlock>() : nullptr;
  }
  static Collider& ColliderOf(GameObject& o) { return *o.GetComponent<Collider>(); }
  int LogsContaining(const std::string& part) const {
    int n = 0;
    for (auto& line : Logs()) n += line.find(part) != std::string::npos;
    return n;
  }
};

}  // namespace gemar::testing
