// The one process-wide random generator, seeded by the runner (scenario `seed`).
// Built from raw xorshift128 bits so every compiler and library gives the same
// numbers: Range(float) includes both ends, Range(int) excludes its upper end.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace gemar {

class Random {
 public:
  static void InitState(uint32_t seed);
  static uint32_t NextBits();
  // 0…1, both ends included.
  static float value();
  // min…max, both ends included.
  static float Range(float min, float max);
  // min … max-1; returns min when max <= min.
  static int Range(int min, int max);
  // A point inside the ball of radius 1 (its surface included), every point of
  // the ball equally likely: points of the cube around it are drawn until one
  // falls inside, so each call takes three numbers or a multiple of three.
  static Vec3 insideUnitSphere();

 private:
  static uint32_t s_[4];
};

}  // namespace gemar
