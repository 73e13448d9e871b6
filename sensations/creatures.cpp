/*
 * Holds the caption cycle table of each creature and binds its fields and steps. Table() builds
 * one static cycle at its first call; the base behaviour reads it through Cycle() and BindSteps.
 * Rows are matched against the captions that steps write, not against step names, so a changed
 * caption needs the same change in its row. A caption without a row runs the fallback, or nothing
 * where the table has none. Object names in a table are resolved by the creature's ObjectField and
 * must be spelled as they are there.
 */
#include "sensations/creatures.h"

#include "platform/reflect/bind.h"

namespace gemar {

namespace {

using B = CaptionCycleBehaviour;
using CycleModel = CaptionCycle::Model;

// A step that plays one state and writes its caption: most rows of every table.
CycleStep Plays(std::string step, std::string state, std::string caption) {
  // The effect list holds just this one Play, and the empty last member means no log line follows
  // the caption.
  return {std::move(step), {PlayState(std::move(state))}, std::move(caption), ""};
}

// Kept apart from AnimAndText so that the bee and the hummingbird can list an object field between
// `btn` and `anim`. B::Member turns the base member pointer into one of T, which the builder for T
// takes.
template <class T>
TypeBuilder<T>& Btn(TypeBuilder<T>& t) {
  return t.Required("btn", B::Member<T>(&B::btn));
}

// `anim` and `btnText` close every creature's field list; the press handler
// and the table's steps are bound with them.
template <class T>
TypeBuilder<T>& AnimAndText(TypeBuilder<T>& t) {
  t.State("anim", B::Member<T>(&B::anim))
      .State("btnText", B::Member<T>(&B::btnText))
      .Op("TaskOnClick", B::Press<T>());
  // Adding a step to a table is enough to bind it; no Bind function needs a change.
  return B::BindSteps(t);
}

template <class T>
TypeBuilder<T>& BtnAnimAndText(TypeBuilder<T>& t) {
  Btn(t);
  return AnimAndText(t);
}

// The unicorns' shared cycle: after the first press it never returns to "PRESS".
CaptionCycle UnicornCycle(std::string flyState) {
  CaptionCycle c;
  // "Stand" must stay first: AnimateUnicornLove adds its log line through `steps[0]`.
  c.steps = {Plays("Stand", "frontLegKickCombo", "STAND"), Plays("Horn", "hornAttack", "HORN"),
             Plays("Fly", std::move(flyState), "FLY")};
  // From "PRESS" the captions run STAND, HORN, FLY, STAND. Text outside these rows makes the
  // unicorn fly, after which it is in the same loop.
  c.rows = {{"PRESS", "Stand"}, {"STAND", "Horn"}, {"HORN", "Fly"}, {"FLY", "Stand"}};
  c.fallback = "Fly";
  return c;
}

// Returns the address of the field even when its handle is unset; nullptr means only that the name
// is a different one.
Handle<GameObject>* Named(std::string_view name, std::string_view want, Handle<GameObject>& field) {
  return name == want ? &field : nullptr;
}

}  // namespace

// --- bee

const CaptionCycle& AnimateBee::Table() {
  // The static local is built once and shared by all bees, so the step pointers handed out by
  // FindStep stay valid between presses.
  static const CaptionCycle cycle = [] {
    CaptionCycle c;
    // The "Attack" step writes "Sting", which is why the row leading on to "Walk" is keyed
    // "Sting". In "IdleTwo" the bee's own object, which also carries the animator, is switched on
    // before `idle` is played.
    c.steps = {Plays("fly", "takeoff", "Fly"),
               Plays("Landing", "landing", "Landing"),
               Plays("Attack", "attack", "Sting"),
               Plays("Walk", "walk", "Walk"),
               {"Colony", {SetObjectActive(kOwnObject, false), SetObjectActive("beeHive", true)}, "Colony", ""},
               {"IdleTwo",
                {SetObjectActive(kOwnObject, true), SetObjectActive("beeHive", false), PlayState("idle")},
                "PRESS",
                ""}};
    // "Colony" has no row, so the press after it takes the fallback, which hides the hive and
    // writes "PRESS": six presses make a full round.
    c.rows = {{"PRESS", "fly"}, {"Fly", "Landing"}, {"Landing", "Attack"}, {"Sting", "Walk"}, {"Walk", "Colony"}};
    c.fallback = "IdleTwo";
    return c;
  }();
  return cycle;
}

Handle<GameObject>* AnimateBee::ObjectField(std::string_view name) { return Named(name, "beeHive", beeHive); }

void AnimateBee::Bind(TypeBuilder<AnimateBee>& t) {
  t.Base<Behaviour>();
  Btn(t).Required("beeHive", &AnimateBee::beeHive);
  AnimAndText(t);
}

// --- blue morpho

const CaptionCycle& AnimateBlueMorpho::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c;
    // "Flock" and "Idle" swap the two objects and play no state. "Flock" writes "Morphos", which
    // has no row, so the next press falls back to "Idle" and brings the single butterfly back.
    c.steps = {Plays("TakeOff", "takeoff", "TAKEOFF"),
               Plays("Eat", "eat", "EAT"),
               Plays("Landing", "landing", "LANDING"),
               {"Flock", {SetObjectActive("Mbutterfly", false), SetObjectActive("flock", true)}, "Morphos", ""},
               {"Idle", {SetObjectActive("Mbutterfly", true), SetObjectActive("flock", false)}, "PRESS", ""}};
    c.rows = {{"PRESS", "TakeOff"}, {"TAKEOFF", "Eat"}, {"EAT", "Landing"}, {"LANDING", "Flock"}};
    c.fallback = "Idle";
    return c;
  }();
  return cycle;
}

Handle<GameObject>* AnimateBlueMorpho::ObjectField(std::string_view name) {
  // The first matching name wins; any further object field used by the table needs its own line
  // here.
  if (auto* h = Named(name, "Mbutterfly", Mbutterfly)) return h;
  return Named(name, "flock", flock);
}

void AnimateBlueMorpho::Bind(TypeBuilder<AnimateBlueMorpho>& t) {
  t.Base<Behaviour>()
      .Required("Mbutterfly", &AnimateBlueMorpho::Mbutterfly)
      .Required("flock", &AnimateBlueMorpho::flock);
  BtnAnimAndText(t);
}

// --- cobra

const CaptionCycle& AnimateCobra::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c;
    // The animator is taken from the object in `Cobra`, not from the behaviour's own object.
    // `modelField` has to match the name in ObjectField, otherwise Start reports the field as not
    // set.
    c.model = CycleModel::Field;
    c.modelField = "Cobra";
    c.steps = {Plays("Scared", "terrified", "Scared"), Plays("Attack", "attack", "Attack"),
               Plays("Crawl", "crawl2", "Crawl"), Plays("IdleTwo", "idle", "PRESS")};
    // "Crawl" is left out on purpose of the fallback: the fourth press finds no row, plays `idle`
    // and restores "PRESS".
    c.rows = {{"PRESS", "Scared"}, {"Scared", "Attack"}, {"Attack", "Crawl"}};
    c.fallback = "IdleTwo";
    return c;
  }();
  return cycle;
}

Handle<GameObject>* AnimateCobra::ObjectField(std::string_view name) { return Named(name, "Cobra", Cobra); }

void AnimateCobra::Bind(TypeBuilder<AnimateCobra>& t) {
  t.Base<Behaviour>().Required("Cobra", &AnimateCobra::Cobra);
  BtnAnimAndText(t);
}

// --- dragon

const CaptionCycle& AnimateDragon::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c;
    // No animator is looked up at start, and since the effect lists below are empty none is asked
    // for later.
    c.model = CycleModel::None;
    c.steps = {{"Attack", {}, "Hit", ""},           {"Walk", {}, "Walk", ""}, {"BreathFire", {}, "Breath Fire", ""},
               {"AttackTwo", {}, "Bite", ""},       {"Fly", {}, "Fly", ""},   {"IdleTwo", {}, "PRESS", ""}};
    // Keys are captions: "Attack" writes "Hit" and "AttackTwo" writes "Bite". A round reads PRESS,
    // Hit, Walk, Breath Fire, Bite, Fly and then PRESS again through the fallback.
    c.rows = {{"PRESS", "Attack"}, {"Hit", "Walk"}, {"Walk", "BreathFire"}, {"Breath Fire", "AttackTwo"}, {"Bite", "Fly"}};
    c.fallback = "IdleTwo";
    return c;
  }();
  return cycle;
}

void AnimateDragon::Bind(TypeBuilder<AnimateDragon>& t) {
  t.Base<Behaviour>();
  // AnimAndText is not used here because `anim` is bound with Field instead of State, as its value
  // comes from the scene.
  Btn(t)
      .Field("anim", B::Member<AnimateDragon>(&B::anim))
      .State("btnText", B::Member<AnimateDragon>(&B::btnText))
      .Op("TaskOnClick", B::Press<AnimateDragon>());
  B::BindSteps(t);
}

// --- hummingbird

const CaptionCycle& AnimateHummingBird::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c;
    // Flags stay set until a step changes them, so steps also clear what earlier ones raised:
    // "Landing" drops `takeoff` and `fly`. "IdleTwo" clears both again, which matters when it is
    // called as an operation straight after "Fly".
    c.steps = {
        {"Fly", {SetFlag("idle", false), SetFlag("takeoff", true), SetFlag("fly", true)}, "Fly", ""},
        {"Landing", {SetFlag("landing", true), SetFlag("takeoff", false), SetFlag("fly", false)}, "Landing", ""},
        {"Eat", {SetObjectActive("flowerForFeeding", true), SetFlag("idle", false), SetFlag("feedinplace", true)},
         "Feeding", ""},
        {"IdleTwo",
         {SetObjectActive("flowerForFeeding", false), SetFlag("idle", true), SetFlag("takeoff", false),
          SetFlag("fly", false), SetFlag("feedinplace", false)},
         "PRESS", ""}};
    // With no fallback, the way back to "PRESS" needs its own row, keyed "Feeding" because that is
    // the caption "Eat" writes.
    c.rows = {{"PRESS", "Fly"}, {"Fly", "Landing"}, {"Landing", "Eat"}, {"Feeding", "IdleTwo"}};
    return c;
  }();
  return cycle;
}

Handle<GameObject>* AnimateHummingBird::ObjectField(std::string_view name) {
  return Named(name, "flowerForFeeding", flowerForFeeding);
}

void AnimateHummingBird::Bind(TypeBuilder<AnimateHummingBird>& t) {
  t.Base<Behaviour>();
  Btn(t).Required("flowerForFeeding", &AnimateHummingBird::flowerForFeeding);
  AnimAndText(t);
}

// --- kitten

const CaptionCycle& AnimateKitten::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c;
    c.model = CycleModel::Field;
    c.modelField = "Ckitten";
    // The resting state is called "IdleTwo" here, unlike the `idle` of the cobra and the ladybug;
    // the string is passed to the animator as it stands.
    c.steps = {Plays("TakeOff", "takeoff", "TAKEOFF"), Plays("Eat", "eat", "EAT"),
               Plays("Landing", "landing", "LANDING"), Plays("Walk", "walk", "WALK"),
               Plays("IdleTwo", "IdleTwo", "PRESS")};
    // "WALK" has no row, so the fifth press returns to "PRESS" through the fallback.
    c.rows = {{"PRESS", "TakeOff"}, {"TAKEOFF", "Eat"}, {"EAT", "Landing"}, {"LANDING", "Walk"}};
    c.fallback = "IdleTwo";
    return c;
  }();
  return cycle;
}

Handle<GameObject>* AnimateKitten::ObjectField(std::string_view name) { return Named(name, "Ckitten", Ckitten); }

void AnimateKitten::Bind(TypeBuilder<AnimateKitten>& t) {
  t.Base<Behaviour>().Required("Ckitten", &AnimateKitten::Ckitten);
  BtnAnimAndText(t);
}

// --- ladybug

const CaptionCycle& AnimateLadyBug::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c;
    c.model = CycleModel::Field;
    c.modelField = "LadyBug";
    // The "Fly" step plays `takeoff` but writes "Fly", and it is this caption that selects
    // "Landing" next.
    c.steps = {Plays("Fly", "takeoff", "Fly"), Plays("Landing", "landing", "Landing"),
               Plays("Attack", "attack", "Attack"), Plays("Walk", "walk", "Walk"), Plays("IdleTwo", "idle", "PRESS")};
    c.rows = {{"PRESS", "Fly"}, {"Fly", "Landing"}, {"Landing", "Attack"}, {"Attack", "Walk"}};
    c.fallback = "IdleTwo";
    c.startLog = "I have started";
    return c;
  }();
  return cycle;
}

Handle<GameObject>* AnimateLadyBug::ObjectField(std::string_view name) { return Named(name, "LadyBug", LadyBug); }

void AnimateLadyBug::Bind(TypeBuilder<AnimateLadyBug>& t) {
  t.Base<Behaviour>().Required("LadyBug", &AnimateLadyBug::LadyBug);
  BtnAnimAndText(t);
}

// --- lizard

const CaptionCycle& AnimateLizzard::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c;
    // The default model applies, so the animator must be on the behaviour's own object. No effect
    // names another object, hence no ObjectField override.
    c.steps = {Plays("Eat", "eat", "Eat"), Plays("Attack", "attack", "Attack"), Plays("Run", "run", "Run"),
               Plays("IdleTwo", "idle", "PRESS")};
    // The captions go PRESS, Eat, Attack, Run, PRESS; "Run" or any unknown text ends in `idle`.
    c.rows = {{"PRESS", "Eat"}, {"Eat", "Attack"}, {"Attack", "Run"}};
    c.fallback = "IdleTwo";
    c.startLog = "I have started";
    return c;
  }();
  return cycle;
}

void AnimateLizzard::Bind(TypeBuilder<AnimateLizzard>& t) {
  t.Base<Behaviour>();
  BtnAnimAndText(t);
}

// --- monarch

const CaptionCycle& AnimateMonarch::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c;
    // The captions match the kitten's, but the animator is the object's own and the last step is
    // "Idle", playing `idle`.
    c.steps = {Plays("TakeOff", "takeoff", "TAKEOFF"), Plays("Eat", "eat", "EAT"),
               Plays("Landing", "landing", "LANDING"), Plays("Walk", "walk", "WALK"), Plays("Idle", "idle", "PRESS")};
    c.rows = {{"PRESS", "TakeOff"}, {"TAKEOFF", "Eat"}, {"EAT", "Landing"}, {"LANDING", "Walk"}};
    c.fallback = "Idle";
    return c;
  }();
  return cycle;
}

void AnimateMonarch::Bind(TypeBuilder<AnimateMonarch>& t) {
  t.Base<Behaviour>();
  BtnAnimAndText(t);
}

// --- spider

const CaptionCycle& AnimateSpider::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c;
    // "Die" writes "DEAD", which no row lists, so a press after it runs "IdleTwo" and the cycle
    // starts over.
    c.steps = {Plays("Bite", "bite", "BITE"), Plays("Walk", "walk", "WALK"), Plays("Rear", "rear", "REAR"),
               Plays("IdleTwo", "IdleTwo", "PRESS"), Plays("Die", "die", "DEAD")};
    c.rows = {{"PRESS", "Bite"}, {"BITE", "Walk"}, {"WALK", "Rear"}};
    c.fallback = "IdleTwo";
    return c;
  }();
  return cycle;
}

void AnimateSpider::Bind(TypeBuilder<AnimateSpider>& t) {
  t.Base<Behaviour>();
  BtnAnimAndText(t);
}

// --- turtle

const CaptionCycle& AnimateTurtle::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c;
    c.steps = {Plays("Walk", "walk", "Walk"), Plays("Eat", "eat", "Eat"), Plays("HideTurtle", "hide", "Hide"),
               Plays("Idle", "idle", "PRESS")};
    // All four captions have a row, so the loop closes without a fallback. The key is "Hide", the
    // caption, while the step is "HideTurtle".
    c.rows = {{"PRESS", "Walk"}, {"Walk", "Eat"}, {"Eat", "HideTurtle"}, {"Hide", "Idle"}};
    return c;
  }();
  return cycle;
}

void AnimateTurtle::Bind(TypeBuilder<AnimateTurtle>& t) {
  t.Base<Behaviour>();
  BtnAnimAndText(t);
}

// --- unicorns

const CaptionCycle& AnimateUnicorn::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c = UnicornCycle("flyNoSound");
    // Replaces whatever caption the scene has, so the first press finds the "PRESS" row and
    // stands; other text would make it fly first.
    c.startCaption = "PRESS";
    return c;
  }();
  return cycle;
}

void AnimateUnicorn::Bind(TypeBuilder<AnimateUnicorn>& t) {
  t.Base<Behaviour>();
  BtnAnimAndText(t);
}

const CaptionCycle& AnimateUnicornLove::Table() {
  static const CaptionCycle cycle = [] {
    CaptionCycle c = UnicornCycle("FlyTwo");
    c.model = CycleModel::Field;
    c.modelField = "unicornLove";
    // Index 0 is "Stand" in UnicornCycle. The line is logged after "STAND" has been written,
    // whether a press or the bound operation ran the step.
    c.steps[0].logAfter = "I am kicking you a lot!!!!!!";
    c.startLog = "YOU FOUND ME AND I AM HERE";
    // Logged before the caption is read, so a press that runs "Stand" logs this line first and the
    // kicking line second.
    c.pressLog = "CLICK ME";
    return c;
  }();
  return cycle;
}

// Serves only the model lookup at start, since no step here switches an object.
Handle<GameObject>* AnimateUnicornLove::ObjectField(std::string_view name) {
  return Named(name, "unicornLove", unicornLove);
}

void AnimateUnicornLove::Bind(TypeBuilder<AnimateUnicornLove>& t) {
  t.Base<Behaviour>().Required("unicornLove", &AnimateUnicornLove::unicornLove);
  BtnAnimAndText(t);
}

}  // namespace gemar
