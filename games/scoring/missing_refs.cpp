/*
 * Logs an unset field once per MissingRefs object, keeping its own string copy of the name because
 * a view may not outlive the call.
 */
#include "games/scoring/missing_refs.h"

#include <algorithm>

#include "platform/reflect/type_info.h"
#include "platform/run/world.h"

namespace gemar {

void MissingRefs::Report(const Component& at, std::string_view field) {
  if (std::find(reported_.begin(), reported_.end(), field) != reported_.end()) return;
  reported_.emplace_back(field);
  at.world().log().Format("{} on \"{}\": {} is not set", at.type().name, at.gameObject().Path(), field);
}

}  // namespace gemar
