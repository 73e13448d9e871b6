// One fixed step of 1,000 bodies (dynamic spheres and boxes falling onto static
// boxes, through trigger volumes) through the engine layer — World, components,
// one frame of exactly one fixed step, with the sync from the components, the
// write-back and the contact notifications — against the same scene built and
// stepped in Bullet directly in the same run (with a pass over the manifolds to
// find the touching pairs, which any game needs). The counter `ratio` is the
// layer's cost over Bullet's; both start from the same pile after a warm-up.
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

constexpr int kBodies = 1000;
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

std::vector<Item> Scene() {
  std::vector<Item> items;
  for (int x = 0; x < kTiles; ++x)
    for (int z = 0; z < kTiles; ++z)
      items.push_back({{x * 4.0f, 0, z * 4.0f}, {4, 1, 4}, false, false, false});
  for (int i = 0; i < kTriggers; ++i)
    items.push_back({{(i % 10) * 4.0f, 1.5f, (i / 10) * 8.0f + 2}, {3, 2, 3}, false, true, false});
  for (int i = 0; i < kBodies; ++i) {
    int column = i % 100, layer = i / 100;
    Vec3 at{(column % 10) * 4.0f + 0.3f * (layer % 3), 1.2f + layer * 1.1f, (column / 10) * 4.0f + 0.2f * (layer % 2)};
    items.push_back({at, {0.8f, 0.8f, 0.8f}, i % 2 == 0, false, true});
  }
  return items;
}

double LayerSecondsPerStep(int& pairs) {
  World world(bench::BenchRegistry());
  world.time().fixedDeltaTime = kStep;
  int n = 0;
  for (const Item& it : Scene()) {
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
  for (int i = 0; i < kWarmup; ++i) world.Frame(kStep);
  size_t traced = world.trace().events().size();
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kMeasured; ++i) world.Frame(kStep);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kMeasured;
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

double BulletSecondsPerStep(int& touching) {
  BulletScene b;
  b.world.setGravity({0, -9.81f, 0});
  for (const Item& it : Scene()) {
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
      b.world.addRigidBody(b.bodies.back().get());
    } else {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(b.shapes.back().get());
      o->setWorldTransform(xf);
      if (it.trigger) o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      b.world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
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
  for (int i = 0; i < kWarmup; ++i) step();
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kMeasured; ++i) touching = step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / kMeasured;
}

void BM_PhysicsStepAgainstBullet(benchmark::State& state) {
  double layer = 0, bullet = 0;
  int events = 0, touching = 0;
  for (auto _ : state) {
    double l = LayerSecondsPerStep(events);
    double b = BulletSecondsPerStep(touching);
    layer += l;
    bullet += b;
    state.SetIterationTime(l);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["layer_ms"] = layer / n * 1e3;
  state.counters["bullet_ms"] = bullet / n * 1e3;
  state.counters["ratio"] = bullet > 0 ? layer / bullet : 0;
  state.counters["touching_pairs"] = touching;
  state.counters["enter_exit_events"] = events;
}
BENCHMARK(BM_PhysicsStepAgainstBullet)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace gemar
