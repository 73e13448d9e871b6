#include "ar/register.h"

#include "platform/reflect/bind.h"

namespace gemar {

void RegisterAr(TypeRegistry& registry) {}

}  // namespace gemar
