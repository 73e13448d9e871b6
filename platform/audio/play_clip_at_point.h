// A sound heard where something happened after that thing is gone: a short-lived
// source object at a world point plays the clip once and removes itself when
// the clip has run. Used for collected objects, which are switched off (and so
// fall silent) in the same step.
#pragma once

#include "platform/audio/audio_source.h"

namespace gemar {

class World;

// Plays `like`'s clip (with its volume and pitch) from a new object named
// "One shot audio" at `position`; nullptr when `like` has no clip.
AudioSource* PlayClipAtPoint(World& world, const AudioSource& like, Vec3 position);
// A bare clip at full volume and normal pitch; nullptr without a clip.
AudioSource* PlayClipAtPoint(World& world, const ClipRef& clip, Vec3 position, float volume = 1);

}  // namespace gemar
