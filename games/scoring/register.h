// Game scoring: points, lives, hints, the clock, the win check and the result screen.
#pragma once

namespace gemar {
class TypeRegistry;
void RegisterScoring(TypeRegistry& registry);
}  // namespace gemar
