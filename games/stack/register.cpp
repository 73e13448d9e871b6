#include "games/stack/register.h"

#include "games/stack/stack_game.h"
#include "games/stack/stack_home.h"
#include "games/stack/stack_skin.h"
#include "platform/reflect/bind.h"

namespace gemar {

void RegisterStack(TypeRegistry& registry) {
  // Referenced types first: the field codecs name them in their messages.
  registry.Add<StackSkin>("StackSkin");
  registry.Add<StackGame>("StackGame");
  registry.Add<StackHome>("StackHome");
  registry.Add<StackSkinsScreen>("StackSkinsScreen");
}

}  // namespace gemar
