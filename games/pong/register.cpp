#include "games/pong/register.h"

#include "platform/reflect/bind.h"

namespace gemar {

void RegisterPong(TypeRegistry& registry) {}

}  // namespace gemar
