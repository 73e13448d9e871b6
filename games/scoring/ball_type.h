// The two kinds of Pong ball: a positive ball scores a point when it reaches
// the gem, a negative one costs a point there.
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
