// Shared by the navigation tests: a test world on the navigation fixture
// scenes (tests/fixtures/shell/: every navigation target as an empty scene,
// plus screens that hold the behaviours) and a by-name call as a button
// binding makes it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/reflect/type_info.h"
#include "tests/support/test_world.h"

namespace gemar::testing {

inline constexpr const char* kHub = "Scenes/Fixture/Hub";
inline constexpr const char* kHome = "Scenes/GlobalHome/00 - Home 1";

class ShellWorld : public TestWorld {
 public:
  ShellWorld() : TestWorld(AppRegistry(), RepoOptions("tests/fixtures/shell")) {}

  // Loads `path` and runs one frame so that its behaviours have started.
  void Open(const std::string& path) {
    ASSERT_TRUE(Load(path)) << path;
    Step();
  }
  std::string ActivePath() { return world.scenes().GetActiveScene().path; }
  int ActiveIndex() { return world.scenes().GetActiveScene().buildIndex; }

  // A behaviour of the registered type `type` on a new object of the active scene.
  Component* AddByName(const std::string& type, const std::string& object = "Nav") {
    const TypeInfo* info = world.registry().Find(type);
    EXPECT_NE(info, nullptr) << type;
    return info ? Make(object)->AddComponent(*info) : nullptr;
  }
};

// Calls an operation through the type table, as a button's click entry does.
inline void CallOp(Component& c, const std::string& op, const Value& arg = {}) {
  const OpInfo* info = c.type().FindOp(op);
  ASSERT_NE(info, nullptr) << c.type().name << " has no operation " << op;
  info->call(c, arg);
}

}  // namespace gemar::testing
