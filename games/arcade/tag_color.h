// The gem colours of the ski run. A colour's value is also the index of its
// stage in the gem collector (blue first, red last).
#pragma once

#include "platform/reflect/codec.h"

namespace gemar {

enum class TagColor { Blue = 0, Yellow = 1, Purple = 2, Red = 3 };
template <>
struct EnumNames<TagColor> {
  static constexpr std::pair<TagColor, const char*> names[] = {
      {TagColor::Blue, "Blue"}, {TagColor::Yellow, "Yellow"}, {TagColor::Purple, "Purple"}, {TagColor::Red, "Red"}};
};

}  // namespace gemar
