#include "app/lib/registry.h"

#include "ar/register.h"
#include "effects/register.h"
#include "games/arcade/register.h"
#include "games/butterflies/register.h"
#include "games/pong/register.h"
#include "games/scoring/register.h"
#include "games/stack/register.h"
#include "paint/register.h"
#include "games/water/register.h"
#include "platform/register.h"
#include "sensations/register.h"
#include "shell/register.h"
#include "solar/register.h"
#include "story/register.h"

namespace gemar {

void RegisterAll(TypeRegistry& registry) {
  // A family's types come after those they derive from: the marker model of
  // ar/ before the games' spawners that extend it.
  RegisterPlatform(registry);
  RegisterAr(registry);
  RegisterScoring(registry);
  RegisterShell(registry);
  RegisterSensations(registry);
  RegisterArcade(registry);
  RegisterPong(registry);
  RegisterEffects(registry);
  RegisterStory(registry);
  RegisterButterflies(registry);
  RegisterStack(registry);
  RegisterPaint(registry);
  RegisterWater(registry);
  RegisterSolar(registry);
}

const TypeRegistry& AppRegistry() {
  static const TypeRegistry* registry = [] {
    auto* r = new TypeRegistry();
    RegisterAll(*r);
    return r;
  }();
  return *registry;
}

}  // namespace gemar
