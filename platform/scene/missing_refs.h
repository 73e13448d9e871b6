// One log line for a reference that a behaviour needs and its scene left unset
// (or that names nothing usable): the behaviour goes on without it instead of
// failing, and says once per field which object and field to fix.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace gemar {

class Component;

class MissingRefs {
 public:
  // Writes `<Type> on "<object path>": <field> <what>` the first time `field`
  // is reported; later reports of the same field stay quiet.
  void Report(const Component& owner, std::string_view field, std::string_view what = "is not set");

 private:
  std::set<std::string, std::less<>> reported_;
};

}  // namespace gemar
