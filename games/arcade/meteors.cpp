/*
 * A coroutine waits, picks a point in a box around the spawner, copies the template there and
 * gives it one push. From then on the meteor flies itself: Update turns it along its velocity,
 * tunes its sound and adds thrust, until a contact sets wasHit and freezes the body. The spawner
 * keeps no hold on the meteors it has made.
 */
#include "games/arcade/meteors.h"

#include "platform/core/random.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/collider.h"
#include "platform/reflect/bind.h"
#include "platform/run/spawn.h"
#include "platform/run/world.h"

namespace gemar {

void MeteorSpawner::Start() {
  spawnRoutine = "SpawnMeteors";
  StartCoroutine(SpawnMeteors(), spawnRoutine);
}

Routine MeteorSpawner::SpawnMeteors() {
  // Tested once per pass: clearing it during the wait still lets one more meteor out. The routine
  // then ends, and setting the flag again does not revive it.
  while (isSpawning) {
    // -1 or 0: the interval is the base one or shortened by its share.
    int c = Random::Range(-1, 1);
    // With a base of 4 s and a share of 0.25 the wait is 3 s or 4 s. It comes before the spawn, so
    // the first meteor is delayed too.
    waitTimeCurrent = waitTimeStart + waitTimeStart * randomTimeMuliplyer * static_cast<float>(c);
    co_await WaitForSeconds{waitTimeCurrent};
    // The fields are half sizes: 10 spans -10 to 10. The offset follows the world's axes, not the
    // spawner's rotation.
    float x = Random::Range(-spawnWhight, spawnWhight);
    float y = Random::Range(-spawnHight, spawnHight);
    float z = Random::Range(-spawnDepth, spawnDepth);
    currentSpawnPoint = transform().position() + Vec3(x, y, z);
    GameObject* meteor = SpawnTemplate(*this, objectToSpawn.get(), "objectToSpawn", missing_, currentSpawnPoint, transform().rotation());
    // The next pass begins with the wait, so a missing template does not make the loop spin.
    if (!meteor) continue;
    c = Random::Range(-1, 1);
    // A new draw, independent of the one for the wait: a start force of 100 with a multiplier of
    // 0.5 gives 50 or 100.
    forseOnSpawnCurrent = forseOnSpawnStart + randomMultiplyer * (forseOnSpawnStart * static_cast<float>(c));
    if (Rigidbody* body = meteor ? meteor->GetComponent<Rigidbody>() : nullptr)
      body->AddForce(meteor->transform().forward() * forseOnSpawnCurrent);
    else
      missing_.Report(*this, "objectToSpawn", "has no Rigidbody to push");
  }
}

void MeteorSpawner::Bind(TypeBuilder<MeteorSpawner>& t) {
  t.Base<Behaviour>()
      .Required("objectToSpawn", &MeteorSpawner::objectToSpawn)
      .State("spawnRoutine", &MeteorSpawner::spawnRoutine)
      .Field("spawnWhight", &MeteorSpawner::spawnWhight)
      .Field("spawnHight", &MeteorSpawner::spawnHight)
      .Field("spawnDepth", &MeteorSpawner::spawnDepth)
      .State("currentSpawnPoint", &MeteorSpawner::currentSpawnPoint)
      .Field("waitTimeStart", &MeteorSpawner::waitTimeStart)
      .State("waitTimeCurrent", &MeteorSpawner::waitTimeCurrent)
      .Field("randomTimeMuliplyer", &MeteorSpawner::randomTimeMuliplyer)
      .Field("forseOnSpawnStart", &MeteorSpawner::forseOnSpawnStart)
      .State("forseOnSpawnCurrent", &MeteorSpawner::forseOnSpawnCurrent)
      .Field("randomMultiplyer", &MeteorSpawner::randomMultiplyer)
      .Field("isSpawning", &MeteorSpawner::isSpawning)
      .Check([](const MeteorSpawner& s, CheckContext& ctx) {
        const GameObject* model = s.objectToSpawn.get();
        // The tests below look at the template's parts, so they need a template.
        if (!model) return;
        if (!model->GetComponent<Rigidbody>()) ctx.Problem(s, "objectToSpawn has no Rigidbody to push");
        const MeteorObject* meteor = model->GetComponent<MeteorObject>();
        if (!meteor) ctx.Problem(s, "objectToSpawn has no MeteorObject");
        else if (!meteor->targetSound.assigned()) ctx.Problem(s, "objectToSpawn's MeteorObject has no targetSound");
      });
}

void MeteorObject::Start() {
  rb = gameObject().GetComponent<Rigidbody>();
  // Drawn once per meteor: a speed of 10 with limits -2 and 3 ends up between 8 and 13.
  speed += Random::Range(randomMinus, randomPlus);
}

void MeteorObject::Update() {
  if (wasHit) return;
  Rigidbody* body = rb.get();
  if (!body) return;
  float fast = glm::length(body->velocity);
  // Near rest the velocity gives no usable direction, so the last rotation is kept.
  if (fast > kTurnSpeed) transform().SetRotation(math::LookRotation(body->velocity));
  // The pitch rises with the square of the speed: start 1 and multiplier 0.01 give 2 at speed 10.
  if (AudioSource* sound = targetSound.get()) sound->pitch = pitchStart + pitchMultiplyer * fast * fast;
  // Added after the turn, so the thrust follows the direction of flight.
  body->AddForce(transform().forward() * speed);
}

void MeteorObject::OnTriggerEnter(Collider& other) {
  const GameObject& struck = other.gameObject();
  // Contacts with these tags are ignored and the meteor flies on.
  if (struck.CompareTag("CameraTarget") || struck.CompareTag("Player")) return;
  if (Rigidbody* body = rb.get()) {
    body->velocity = {0, 0, 0};
    body->angularVelocity = {0, 0, 0};
    // Kinematic, so that forces and gravity no longer move it from where it struck.
    body->isKinematic = true;
  }
  wasHit = true;
  // Later contacts end here, so the mark is placed once and the sound is stopped once.
  if (trackSpawned) return;
  if (GameObject* mark = spawnObject.get()) world().Instantiate(*mark, transform().position(), math::Identity());
  if (AudioSource* sound = targetSound.get()) sound->Stop();
  trackSpawned = true;
}

void MeteorObject::Bind(TypeBuilder<MeteorObject>& t) {
  t.Base<Behaviour>()
      .Field("speed", &MeteorObject::speed)
      .Field("randomMinus", &MeteorObject::randomMinus)
      .Field("randomPlus", &MeteorObject::randomPlus)
      .State("wasHit", &MeteorObject::wasHit)
      .State("trackSpawned", &MeteorObject::trackSpawned)
      .Field("spawnObject", &MeteorObject::spawnObject)
      .State("rb", &MeteorObject::rb)
      .Field("point1", &MeteorObject::point1)
      .Field("point2", &MeteorObject::point2)
      .Field("direction", &MeteorObject::direction)
      .Field("randomDirection", &MeteorObject::randomDirection)
      .Field("targetSound", &MeteorObject::targetSound)
      .Field("pitchStart", &MeteorObject::pitchStart)
      .Field("pitchMultiplyer", &MeteorObject::pitchMultiplyer);
}

}  // namespace gemar
