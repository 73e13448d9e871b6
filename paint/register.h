// The painting mode: the gem as a brush of glowing lines, their settings panel
// and their pulse.
#pragma once

namespace gemar {
class TypeRegistry;
void RegisterPaint(TypeRegistry& registry);
}  // namespace gemar
