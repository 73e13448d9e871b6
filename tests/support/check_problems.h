// A component type's own scene-check rules run on one component in code: what
// they report, in order. The scene looks like one scene of one in which every
// named scene exists, so only the component's own fields are judged.
#pragma once

#include <string>
#include <vector>

#include "platform/reflect/type_info.h"
#include "platform/scene/component.h"

namespace gemar::testing {

class RecordedProblems : public CheckContext {
 public:
  void Problem(const Component&, const std::string& message) override { found.push_back(message); }
  bool SceneExists(const std::string&) const override { return true; }
  int BuildIndex() const override { return 0; }
  int BuildCount() const override { return 1; }
  std::vector<std::string> found;
};

inline std::vector<std::string> Check(const Component& c) {
  RecordedProblems p;
  c.type().RunChecks(c, p);
  return p.found;
}

}  // namespace gemar::testing
