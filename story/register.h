// The monarch story's behaviours: flocks, monarchs that land, the landing and
// feeding pages.
#pragma once

namespace gemar {

class TypeRegistry;
void RegisterStory(TypeRegistry& registry);

}  // namespace gemar
