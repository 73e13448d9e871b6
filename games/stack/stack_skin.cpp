/*
 * Works out a block's colour from the skin's ramp and pattern, and reports unusable settings
 * through its scene check. BlockColor holds no state: the same fields, level and jitter give the
 * same colour, so the caller supplies any randomness.
 */
#include "games/stack/stack_skin.h"

#include <algorithm>
#include <cmath>

#include "platform/reflect/bind.h"

namespace gemar {

Color StackSkin::BlockColor(int level, float jitter) const {
  if (colors.empty()) return {1, 1, 1, 1};
  if (colors.size() == 1) return colors.front();
  int span = std::max(rampLength, 1);
  // Up the ramp and back down, so that the colours never jump.
  int cycle = level % (2 * span);
  // With rampLength 20, level 30 folds back to 10, so t is 0.5, and level 40 is at the first
  // colour again. Levels must be 0 or more, as a negative one would give a negative position.
  float t = static_cast<float>(cycle <= span ? cycle : 2 * span - cycle) / static_cast<float>(span);
  float at = t * static_cast<float>(colors.size() - 1);
  // At the top of the ramp `at` equals the last index; the cap keeps i + 1 inside the list, and
  // the blend factor of 1 gives the last colour in full.
  size_t i = std::min(static_cast<size_t>(at), colors.size() - 2);
  Color c = math::Lerp(colors[i], colors[i + 1], at - static_cast<float>(i));
  float shade = 1;
  if (pattern == StackPattern::Stripes && level % 2 == 1) shade = 0.8f;
  // Brightness varies from 0.88 to 1.12 times; the channels are capped at 1 below and alpha is
  // left alone.
  if (pattern == StackPattern::Speckled) shade = 1 + 0.12f * std::clamp(jitter, -1.0f, 1.0f);
  return {std::min(c.r * shade, 1.0f), std::min(c.g * shade, 1.0f), std::min(c.b * shade, 1.0f), c.a};
}

void StackSkin::Bind(TypeBuilder<StackSkin>& t) {
  t.Base<Behaviour>()
      .Field("skinName", &StackSkin::skinName)
      .Field("colors", &StackSkin::colors)
      .Field("rampLength", &StackSkin::rampLength)
      .Field("emission", &StackSkin::emission)
      .Field("pattern", &StackSkin::pattern)
      .Field("baseColor", &StackSkin::baseColor)
      .Field("unlockRule", &StackSkin::unlockRule)
      .Field("unlockValue", &StackSkin::unlockValue)
      .Check([](const StackSkin& s, CheckContext& ctx) {
        if (s.skinName.empty()) ctx.Problem(s, "skinName is empty: the save file and the cards name skins by it");
        if (s.colors.empty()) ctx.Problem(s, "colors is empty: a skin needs at least one colour");
        if (s.rampLength < 1) ctx.Problem(s, "rampLength is " + std::to_string(s.rampLength) + "; it must be 1 or more");
        if (s.unlockRule != UnlockRule::Free && s.unlockValue < 1)
          ctx.Problem(s, "unlockValue is " + std::to_string(s.unlockValue) + "; a rule needs a value of 1 or more");
      });
}

}  // namespace gemar
