// One log line for a reference that a scoring behaviour needs and its scene
// left unset: the behaviour goes on without it instead of failing, and says
// once (per behaviour and field) which object and field to fix.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gemar {

class Component;

class MissingRefs {
 public:
  // Writes "<Type> on "<object path>": <field> is not set" the first time a
  // field is reported; later reports of the same field stay quiet.
  void Report(const Component& at, std::string_view field);

 private:
  std::vector<std::string> reported_;
};

}  // namespace gemar
