#include "games/scoring/register.h"

#include "platform/reflect/bind.h"

namespace gemar {

void RegisterScoring(TypeRegistry& registry) {}

}  // namespace gemar
