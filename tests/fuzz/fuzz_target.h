// What every fuzz target shares: the libFuzzer entry point each defines, and a
// file the input is written to for the readers that take a path (each target
// process writes its own, so parallel runs never share one).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace gemar::fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// `name` inside a folder of this process, holding the input's bytes.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("gemar-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string file = (folder / name).string();
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
  return file;
}

}  // namespace gemar::fuzz
