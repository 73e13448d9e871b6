/*
 * Draws every number from four shared state words, so the order of calls decides what each caller
 * gets.
 */
#include "platform/core/random.h"

namespace gemar {

uint32_t Random::s_[4] = {1, 1812433254u, 3713081631u, 1900611829u};

void Random::InitState(uint32_t seed) {
  s_[0] = seed;
  for (int i = 1; i < 4; ++i) s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + static_cast<uint32_t>(i);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // xorshift never leaves the all-zero state
}

uint32_t Random::NextBits() {
  uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

// Dividing 23 bits by 2^23 - 1 makes both 0 and 1 reachable.
float Random::value() { return static_cast<float>(NextBits() & 0x7FFFFFu) / 8388607.0f; }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Scales the bits instead of taking a remainder: for Range(2, 8) the span is 6, and bits of 2^31
  // give 3, so the result is 5.
  return min + static_cast<int>((static_cast<uint64_t>(NextBits()) * span) >> 32);
}

Vec3 Random::insideUnitSphere() {
  for (;;) {
    float x = Range(-1.0f, 1.0f);
    float y = Range(-1.0f, 1.0f);
    float z = Range(-1.0f, 1.0f);
    if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
  }
}

}  // namespace gemar
