/*
 * Logs a reference problem once per field for each MissingRefs object, using the set insertion
 * itself as the first-time test.
 */
#include "platform/scene/missing_refs.h"

#include "platform/reflect/type_info.h"
#include "platform/run/world.h"

namespace gemar {

void MissingRefs::Report(const Component& owner, std::string_view field, std::string_view what) {
  if (!reported_.emplace(field).second) return;
  owner.world().log().Format("{} on \"{}\": {} {}", owner.type().name, owner.gameObject().Path(), field, what);
}

}  // namespace gemar
