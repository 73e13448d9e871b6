// Small WAV files for sound tests: 16-bit mono PCM at 8000 Hz, every sample the same.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace gemar::testing {

inline void WriteWav(const std::string& file, float seconds, int16_t value = 0) {
  const uint32_t rate = 8000, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);         // PCM
  u16(1);         // mono
  u32(rate);
  u32(rate * 2);  // bytes per second
  u16(2);         // bytes per frame
  u16(16);        // bits per sample
  out.write("data", 4);
  u32(bytes);
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(value));
}

}  // namespace gemar::testing
