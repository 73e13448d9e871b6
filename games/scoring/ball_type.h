// The two kinds of ball the ball games share: a positive ball scores when it
// reaches its goal, a negative one costs points there.
#pragma once

#include "platform/reflect/codec.h"

namespace gemar {

enum class BallType { positive = 0, negative = 1 };
template <>
struct EnumNames<BallType> {
  static constexpr std::pair<BallType, const char*> names[] = {{BallType::positive, "positive"},
                                                               {BallType::negative, "negative"}};
};

}  // namespace gemar
