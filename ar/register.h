// The marker layer: marker handlers and what they show while the gem is tracked.
#pragma once

namespace gemar {
class TypeRegistry;
void RegisterAr(TypeRegistry& registry);
}  // namespace gemar
