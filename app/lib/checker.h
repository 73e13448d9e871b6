// `gemar check`: loads scenes without bringing them to life and reports loading
// errors, unset required fields, the types' own rules and faults of the build
// list itself; ends with "N scenes checked, M problems" (singular for one).
// With no files it checks the build list and every other scene file of the
// scenes folder (each of those noted as not in the list); with files, those.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/reflect/type_info.h"

namespace gemar {

// One problem as `--json` prints it; `line` 0 and "" when the message has none.
struct CheckProblem {
  std::string file;
  int line = 0;
  std::string object;
  std::string field;
  std::string message;
};
// Splits a "FILE:LINE: object \"PATH\": Type.field: message" line into its parts.
CheckProblem ParseProblem(const std::string& text);

struct CheckOptions {
  std::vector<std::string> files;  // empty: the build list and the rest of the scenes folder
  std::string scenesDir = "scenes";
  std::string assetsDir = "assets";
  bool json = false;               // one JSON object a line per problem, then the summary object
};

int CheckCommand(const CheckOptions& options, std::ostream& out);
int CheckCommand(const CheckOptions& options, std::ostream& out, const TypeRegistry& registry);

// The build list of a scenes folder alone, as text (tests check with types of their own).
int CheckScenes(const std::string& scenesDir, const std::string& assetsDir, std::ostream& out);
int CheckScenes(const std::string& scenesDir, const std::string& assetsDir, std::ostream& out,
                const TypeRegistry& registry);

}  // namespace gemar
