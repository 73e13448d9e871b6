// Spawning and removal at a steady 10,000 live copies: a spawner makes 167
// copies a frame at 60 fps (10,000 a second) of a ball — a trigger sphere, a
// renderer and DestroyByTime of 1 s — so that 167 copies also go each frame.
// The cost per copy is the frame time with the spawner minus the frame time of
// 10,000 copies just standing (made the same way, then left), over 167. The baseline, in the same run, is the
// plain loop that builds and frees the same number of objects with new and
// delete and adds and removes their spheres in a bare Bullet world holding
// 10,000. The counter `ratio` is the layer's cost per copy over the loop's.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <deque>
#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "games/water/chest_sound_events.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "platform/run/world.h"

namespace gemar {
namespace {

constexpr int kPerFrame = 167;
constexpr int kLive = 10000;
constexpr float kFrame = 1.0f / 60;
constexpr int kWarmup = 90;    // frames: past the first second, the copies going as fast as they come
constexpr int kMeasured = 120;

Vec3 Slot(int i) { return {static_cast<float>(i % 100) * 0.2f, static_cast<float>((i / 100) % 100) * 0.2f, 5}; }

// Makes copies of its model every frame.
class CopySpawner : public Behaviour {
 public:
  GameObject* model = nullptr;
  int perFrame = 0;
  int made = 0;
  void Update() override {
    for (int i = 0; i < perFrame; ++i) world().Instantiate(*model, Slot(made++), math::Identity());
  }
  static void Bind(TypeBuilder<CopySpawner>& t) { t.Base<Behaviour>(); }
};

const TypeRegistry& SpawnRegistry() {
  static const TypeRegistry* registry = [] {
    auto* r = new TypeRegistry();
    RegisterAll(*r);
    r->Add<CopySpawner>("CopySpawner");
    return r;
  }();
  return *registry;
}

// Seconds per frame: with the spawner at work, or with 10,000 copies standing.
double LayerSecondsPerFrame(bool spawning) {
  World world(SpawnRegistry());
  std::vector<std::unique_ptr<GameObject>> templates;  // the ball's model, outside the scene
  GameObject* built = world.CreateObject("Ball");
  auto* sphere = built->AddComponent<SphereCollider>();
  sphere->radius = 0.05f;
  sphere->isTrigger = true;
  built->AddComponent<MeshRenderer>();
  built->AddComponent<DestroyByTime>()->timeDelay = spawning ? 1.0f : 1e9f;
  GameObject* model = world.CloneInto(*built, nullptr, templates);
  world.DestroyImmediate(built);
  auto* spawner = world.CreateObject("Spawner")->AddComponent<CopySpawner>();
  spawner->model = model;
  // The standing copies are made the same way, a second's worth, and then stay.
  spawner->perFrame = kPerFrame;
  for (int i = 0; i < kWarmup; ++i) {
    if (!spawning && spawner->made >= kLive) spawner->perFrame = 0;
    world.Frame(kFrame);
  }
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kMeasured; ++i) world.Frame(kFrame);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kMeasured;
  templates.clear();
  return s;
}

// Seconds per copy of the plain loop: new, add to Bullet, and at 10,000 the oldest removed and deleted.
double BareSecondsPerCopy() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btCollisionWorld bullet(&dispatcher, &broadphase, &config);
  struct Copy {
    btSphereShape shape{0.05f};
    btCollisionObject object;
  };
  std::deque<Copy*> live;
  int made = 0;
  auto one = [&] {
    auto* c = new Copy();
    c->object.setCollisionShape(&c->shape);
    btTransform xf;
    xf.setIdentity();
    Vec3 at = Slot(made++);
    xf.setOrigin({at.x, at.y, at.z});
    c->object.setWorldTransform(xf);
    c->object.setCollisionFlags(c->object.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    bullet.addCollisionObject(&c->object, btBroadphaseProxy::SensorTrigger,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::SensorTrigger);
    live.push_back(c);
    if (static_cast<int>(live.size()) > kLive) {
      Copy* old = live.front();
      live.pop_front();
      bullet.removeCollisionObject(&old->object);
      delete old;
    }
  };
  for (int i = 0; i < kLive; ++i) one();
  const int copies = kPerFrame * kMeasured;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < copies; ++i) one();
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / copies;
  for (Copy* c : live) {
    bullet.removeCollisionObject(&c->object);
    delete c;
  }
  return s;
}

void BM_SpawnAndRemoveAtTenThousandLive(benchmark::State& state) {
  double layer = 0, bare = 0;
  for (auto _ : state) {
    double withSpawner = LayerSecondsPerFrame(true);
    double standing = LayerSecondsPerFrame(false);
    double perCopy = std::max(0.0, withSpawner - standing) / kPerFrame;
    double b = BareSecondsPerCopy();
    layer += perCopy;
    bare += b;
    state.SetIterationTime(perCopy * kPerFrame);
    state.counters["frame_with_spawner_ms"] = withSpawner * 1e3;
    state.counters["frame_standing_ms"] = standing * 1e3;
  }
  double n = static_cast<double>(state.iterations());
  state.counters["layer_us_per_copy"] = layer / n * 1e6;
  state.counters["bare_us_per_copy"] = bare / n * 1e6;
  state.counters["ratio"] = bare > 0 ? layer / bare : 0;
}
BENCHMARK(BM_SpawnAndRemoveAtTenThousandLive)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace gemar
