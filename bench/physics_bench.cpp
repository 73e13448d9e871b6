// One fixed step of N bodies (dynamic spheres and boxes falling onto static
// boxes, through trigger volumes) through the engine layer — World, components,
// one frame of exactly one fixed step, with the sync from the components, the
// write-back and the contact notifications — against the same scene built and
// stepped in Bullet directly in the same run (with a pass over the manifolds to
// find the touching pairs, which any game needs), for N = 100, 1,000 and 4,000.
// The counter `ratio` is the layer's cost of a step over Bullet's, after the
// same warm-up (the aim: at most 1.15 at every size); `warmup_ratio` is the
// cost of the first 40 steps, from the bodies joining the world, over Bullet's
// (the aim: at most 1.5).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/run/world.h"

namespace gemar {
namespace {

constexpr int kTiles = 10;       // static floor boxes per side
constexpr int kTriggers = 40;
constexpr float kStep = 0.02f;
constexpr int kWarmup = 40;      // steps before measuring: the pile is in contact
constexpr int kMeasured = 40;

// The scene, described once for both runs.
struct Item {
  Vec3 position;
  Vec3 size;  // box size, or sphere diameter in x
  bool sphere;
  bool trigger;
  bool dynamic;
};

std::vector<Item> Scene(int bodies) {
  std::vector<Item> items;
  for (int x = 0; x < kTiles; ++x)
    for (int z = 0; z < kTiles; ++z)
      items.push_back({{x * 4.0f, 0, z * 4.0f}, {4, 1, 4}, false, false, false});
  for (int i = 0; i < kTriggers; ++i)
    items.push_back({{(i % 10) * 4.0f, 1.5f, (i / 10) * 8.0f + 2}, {3, 2, 3}, false, true, false});
  for (int i = 0; i < bodies; ++i) {
    int column = i % 100, layer = i / 100;
    Vec3 at{(column % 10) * 4.0f + 0.3f * (layer % 3), 1.2f + layer * 1.1f, (column / 10) * 4.0f + 0.2f * (layer % 2)};
    items.push_back({at, {0.8f, 0.8f, 0.8f}, i % 2 == 0, false, true});
  }
  return items;
}

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double LayerSecondsPerStep(int bodies, int& pairs, double& warmup) {
  World world(bench::BenchRegistry());
  world.time().fixedDeltaTime = kStep;
  int n = 0;
  for (const Item& it : Scene(bodies)) {
    GameObject* o = world.CreateObject("o" + std::to_string(n++));
    o->transform().SetPosition(it.position);
    if (it.sphere) {
      auto* s = o->AddComponent<SphereCollider>();
      s->radius = it.size.x / 2;
    } else {
      auto* b = o->AddComponent<BoxCollider>();
      b->size = it.size;
      b->isTrigger = it.trigger;
    }
    if (it.dynamic) o->AddComponent<Rigidbody>();
  }
  auto w0 = Clock::now();
  for (int i = 0; i < kWarmup; ++i) world.Frame(kStep);
  warmup = Since(w0);
  size_t traced = world.trace().events().size();
  auto t0 = Clock::now();
  for (int i = 0; i < kMeasured; ++i) world.Frame(kStep);
  double s = Since(t0) / kMeasured;
  pairs = static_cast<int>(world.trace().events().size() - traced);  // enters and exits in the measured steps
  return s;
}

struct BulletScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  ~BulletScene() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
};

double BulletSecondsPerStep(int bodies, int& touching, double& warmup) {
  BulletScene b;
  b.world.setGravity({0, -9.81f, 0});
  // The layer's warm-up starts where its bodies join the world: so does this one.
  double joining = 0;
  for (const Item& it : Scene(bodies)) {
    if (it.sphere) b.shapes.push_back(std::make_unique<btSphereShape>(it.size.x / 2));
    else b.shapes.push_back(std::make_unique<btBoxShape>(btVector3(it.size.x, it.size.y, it.size.z) * 0.5f));
    btTransform xf(btQuaternion::getIdentity(), btVector3(it.position.x, it.position.y, it.position.z));
    if (it.dynamic) {
      btVector3 inertia;
      b.shapes.back()->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.shapes.back().get(), inertia);
      info.m_startWorldTransform = xf;
      b.bodies.push_back(std::make_unique<btRigidBody>(info));
      b.bodies.back()->setActivationState(DISABLE_DEACTIVATION);
      auto j0 = Clock::now();
      b.world.addRigidBody(b.bodies.back().get());
      joining += Since(j0);
    } else {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(b.shapes.back().get());
      o->setWorldTransform(xf);
      if (it.trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      auto j0 = Clock::now();
      b.world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      joining += Since(j0);
      b.statics.push_back(std::move(o));
    }
  }
  auto step = [&] {
    b.world.stepSimulation(kStep, 0, kStep);
    int n = 0;
    for (int i = 0; i < b.dispatcher.getNumManifolds(); ++i) {
      btPersistentManifold* m = b.dispatcher.getManifoldByIndexInternal(i);
      for (int j = 0; j < m->getNumContacts(); ++j)
        if (m->getContactPoint(j).getDistance() <= 0.02f) {
          ++n;
          break;
        }
    }
    return n;
  };
  auto w0 = Clock::now();
  for (int i = 0; i < kWarmup; ++i) step();
  warmup = joining + Since(w0);
  auto t0 = Clock::now();
  for (int i = 0; i < kMeasured; ++i) touching = step();
  return Since(t0) / kMeasured;
}

void BM_PhysicsStepAgainstBullet(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  double layer = 0, bullet = 0, layerWarmup = 0, bulletWarmup = 0;
  int events = 0, touching = 0;
  for (auto _ : state) {
    double lw = 0, bw = 0;
    double l = LayerSecondsPerStep(bodies, events, lw);
    double b = BulletSecondsPerStep(bodies, touching, bw);
    layer += l;
    bullet += b;
    layerWarmup += lw;
    bulletWarmup += bw;
    state.SetIterationTime(l);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["layer_ms"] = layer / n * 1e3;
  state.counters["bullet_ms"] = bullet / n * 1e3;
  state.counters["ratio"] = bullet > 0 ? layer / bullet : 0;
  state.counters["warmup_layer_ms"] = layerWarmup / n * 1e3;
  state.counters["warmup_bullet_ms"] = bulletWarmup / n * 1e3;
  state.counters["warmup_ratio"] = bulletWarmup > 0 ? layerWarmup / bulletWarmup : 0;
  state.counters["touching_pairs"] = touching;
  state.counters["enter_exit_events"] = events;
}
BENCHMARK(BM_PhysicsStepAgainstBullet)->Arg(100)->Arg(1000)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace gemar
