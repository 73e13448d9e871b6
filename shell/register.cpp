#include "shell/register.h"

#include "platform/reflect/bind.h"

namespace gemar {

void RegisterShell(TypeRegistry& registry) {}

}  // namespace gemar
