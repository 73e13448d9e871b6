/*
 * Spawns the butterflies of a flock object, moves the flock's goal at random and checks the
 * flock's templates. The list that SpawnFlock returns is what the butterflies later read through
 * FlockCentre, and a butterfly's flock index is its place in that list. Both flock objects step
 * WanderGoal once per frame, while CheckFlockTemplates looks at the templates without spawning
 * anything.
 */
#include "story/flock_centre.h"

#include <set>
#include <string>

#include "platform/core/random.h"
#include "platform/reflect/type_info.h"
#include "platform/run/world.h"
#include "story/monarch_flock.h"

namespace gemar {

std::vector<Handle<GameObject>> SpawnFlock(Behaviour& owner, const std::vector<Handle<GameObject>>& templates,
                                           int areaSize, int count, bool ordered, MissingRefs& missing) {
  // Sized before the loop, so a butterfly that can't be spawned leaves a null entry and the later
  // ones keep their index. A negative count gives an empty list.
  std::vector<Handle<GameObject>> flock(static_cast<size_t>(std::max(count, 0)));
  if (templates.empty()) {
    if (count > 0) missing.Report(owner, "butterflyTemplates", "is empty, so no butterflies are spawned");
    return flock;
  }
  if (ordered && count > static_cast<int>(templates.size()))
    missing.Report(owner, "ordered", "spawns more butterflies than there are templates: they repeat the templates");
  Transform& centre = owner.transform();
  int kinds = static_cast<int>(templates.size());
  for (int i = 0; i < count; ++i) {
    Vec3 offset;
    offset.x = static_cast<float>(Random::Range(-areaSize, areaSize));
    offset.y = static_cast<float>(Random::Range(-areaSize, areaSize));
    offset.z = static_cast<float>(Random::Range(-areaSize, areaSize));
    // The upper bound of Range is exclusive, so the random pick stays within the templates. In
    // order, with 3 templates, butterfly 4 takes template 4 % 3 = 1.
    int t = ordered ? i % kinds : Random::Range(0, kinds);
    GameObject* model = templates[static_cast<size_t>(t)].get();
    if (!model) {
      missing.Report(owner, "butterflyTemplates", "has an empty entry: its butterflies are not spawned");
      continue;
    }
    GameObject* copy = owner.world().Instantiate(*model, centre.position() + offset, math::Identity());
    if (!copy) continue;
    copy->transform().SetParent(&centre, true);
    if (auto* agent = copy->GetComponent<FlockAgent>()) agent->SetFlockIndex(i);
    flock[static_cast<size_t>(i)] = copy;
  }
  return flock;
}

void WanderGoal(int areaSize, Vec3& goalPos) {
  // The draw runs from 0 to 9999 and 50 of those values pass, so the goal moves about once in 200
  // frames.
  if (Random::Range(0, 10000) >= 50) return;
  goalPos.x = static_cast<float>(Random::Range(-areaSize, areaSize));
  goalPos.y = static_cast<float>(Random::Range(-areaSize, areaSize));
  goalPos.z = static_cast<float>(Random::Range(-areaSize, areaSize));
}

void CheckFlockTemplates(const Component& flock, CheckContext& ctx, const std::vector<Handle<GameObject>>& templates) {
  std::set<std::string> kinds;
  for (size_t i = 0; i < templates.size(); ++i) {
    GameObject* t = templates[i].get();
    if (!t) {
      ctx.Problem(flock, "butterflyTemplates[" + std::to_string(i) + "] is empty");
      continue;
    }
    FlockAgent* agent = t->GetComponent<FlockAgent>();
    if (!agent) {
      ctx.Problem(flock, "butterflyTemplates[" + std::to_string(i) + "] (\"" + t->name +
                             "\") carries no MonarchFlock or Flock");
      continue;
    }
    // Entries without an agent were skipped above, so they don't count as a kind of their own.
    kinds.insert(agent->type().name);
  }
  if (kinds.size() > 1) ctx.Problem(flock, "butterflyTemplates mixes MonarchFlock and Flock templates");
}

}  // namespace gemar
