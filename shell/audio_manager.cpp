/*
 * Reads and writes sound entries as YAML maps and plays them through one AudioSource per entry.
 * The codec fills the entries, Awake then creates the sources and stores a handle in each entry,
 * and Play goes through that handle. Until Awake has run the handles are empty and Play does
 * nothing.
 */
#include "shell/audio_manager.h"

#include "platform/reflect/bind.h"
#include "platform/run/world.h"

namespace gemar {

bool Codec<Sound>::Read(const YAML::Node& n, Sound& v, LoadContext& ctx) {
  if (!n.IsMap()) {
    ctx.Error(n, "expected a sound {name: ..., clip: {asset: ...}, ...}");
    return false;
  }
  bool ok = true;
  for (auto kv : n) {
    std::string key = kv.first.as<std::string>("");
    const YAML::Node& x = kv.second;
    // `&=` on its own does not cut evaluation short, so fields after a bad one are still read and
    // one load reports all of their errors. Keys that are absent keep the value v came in with.
    if (key == "clip") ok &= Codec<ClipRef>::Read(x, v.clip, ctx);
    else if (key == "volume") ok &= Codec<float>::Read(x, v.volume, ctx);
    else if (key == "pitch") ok &= Codec<float>::Read(x, v.pitch, ctx);
    else if (key == "name") ok &= Codec<std::string>::Read(x, v.name, ctx);
    else if (key == "loop") ok &= Codec<bool>::Read(x, v.loop, ctx);
    else if (key == "playOnActivate") ok &= Codec<bool>::Read(x, v.playOnActivate, ctx);
    else if (key == "startDelay") ok &= Codec<float>::Read(x, v.startDelay, ctx);
    else if (key == "jumpTo") ok &= Codec<float>::Read(x, v.jumpTo, ctx);
    else {
      ctx.Error(kv.first, "unknown field \"" + key + "\" of a sound");
      ok = false;
    }
  }
  return ok;
}

// Leaves out `source`, which exists only at run time and is made anew by Awake.
YAML::Node Codec<Sound>::Write(const Sound& v) {
  YAML::Node n;
  n["name"] = v.name;
  n["clip"] = Codec<ClipRef>::Write(v.clip);
  n["volume"] = v.volume;
  n["pitch"] = v.pitch;
  n["loop"] = v.loop;
  n["playOnActivate"] = v.playOnActivate;
  n["startDelay"] = v.startDelay;
  n["jumpTo"] = v.jumpTo;
  n.SetStyle(YAML::EmitterStyle::Flow);
  return n;
}

// Before any start step of the scene: every entry gets its source and its
// delayed start, whatever playOnActivate says.
void AudioManager::Awake() {
  for (Sound& s : sounds) {
    auto* source = gameObject().AddComponent<AudioSource>();  // no clip yet: adding it plays nothing
    source->clip = s.clip;
    source->volume = s.volume;
    source->pitch = s.pitch;
    source->loop = s.loop;
    source->playOnAwake = s.playOnActivate;
    s.source = source;
    // Must come before the jumpTo test, which reads the clip's length. The entry keeps its source
    // but is not started.
    if (!s.clip) {
      world().log().Warning("AudioManager: sound \"" + s.name + "\" has no clip", gameObject().Path());
      continue;
    }
    source->PlayDelayed(s.startDelay);
    // Both ends are allowed: for a 3 s clip 0 and 3 pass, while 3.5 is reported and the delayed
    // start already requested stands.
    if (s.jumpTo < 0 || s.jumpTo > s.clip->length) {
      world().log().Warning("AudioManager: sound \"" + s.name + "\": jumpTo is outside its clip; it starts at 0",
                            gameObject().Path());
      continue;
    }
    source->SetTime(s.jumpTo);
  }
}

void AudioManager::Play(std::string name) {
  for (Sound& s : sounds) {
    if (s.name != name) continue;
    if (AudioSource* source = s.source.get()) source->Play();
    // The search ends at the first match even if its source is gone.
    return;
  }
}

void AudioManager::Bind(TypeBuilder<AudioManager>& t) {
  t.Base<Behaviour>()
      .Field("sounds", &AudioManager::sounds)
      .Op("Play", &AudioManager::Play)
      .Check([](const AudioManager& m, CheckContext& ctx) {
        for (size_t i = 0; i < m.sounds.size(); ++i) {
          const Sound& s = m.sounds[i];
          // Index and name together tell entries apart when two share a name.
          std::string which = "sounds[" + std::to_string(i) + "] \"" + s.name + "\"";
          if (!s.clip) ctx.Problem(m, which + " has no clip");
          else if (s.jumpTo < 0 || s.jumpTo > s.clip->length)
            ctx.Problem(m, which + ": jumpTo " + std::to_string(s.jumpTo) + " s is outside its clip (" +
                               std::to_string(s.clip->length) + " s)");
        }
      });
}

}  // namespace gemar
