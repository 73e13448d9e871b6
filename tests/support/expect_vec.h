// Vector comparison for tests: each component within a tolerance, with a note
// saying which value it was when a test checks several.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/math.h"

namespace gemar::testing {

inline void ExpectVec(Vec3 expected, Vec3 actual, float tol = 1e-4f, const std::string& what = "") {
  EXPECT_NEAR(expected.x, actual.x, tol) << what;
  EXPECT_NEAR(expected.y, actual.y, tol) << what;
  EXPECT_NEAR(expected.z, actual.z, tol) << what;
}

inline void ExpectVec(Vec3 expected, Vec3 actual, const std::string& what, float tol = 1e-4f) {
  ExpectVec(expected, actual, tol, what);
}

}  // namespace gemar::testing
