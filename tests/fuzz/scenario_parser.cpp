// The scenario parser on any bytes.
#include "app/lib/scenario.h"
#include "tests/fuzz/fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> errors;
  gemar::ParseScenarioText(gemar::fuzz::Text(data, size), "fuzz.yaml", errors);
  return 0;
}
