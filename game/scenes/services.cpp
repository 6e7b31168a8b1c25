// services.cpp: the engine systems the game runs on, and the sound effects made from content.
#include "game/core/audio_manager.h"
#include "game/scenes/content_assets.h"
#include "game/scenes/game_setup.h"
#include "platform/animation/animation_system.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/camera/camera_brain.h"
#include "platform/effects/particle_system.h"
#include "platform/physics/physics_world.h"

namespace hs::game {

void InstallServices(Engine& engine, const GameSetup& setup) {
  PhysicsWorld::Install(engine);
  engine.AddSystem(SystemPhase::Animation, std::make_unique<AnimationSystem>());
  CameraBrain::Install(engine);
  (void)ParticleSystemsStep::Of(engine);  // added to the frame on first use
  AudioSystem& audio = engine.AddSystem(SystemPhase::Late, std::make_unique<AudioSystem>(
                                                               setup.audioBackend ? setup.audioBackend() : nullptr));
  audio.onPlay = [&engine](const AudioClip& clip, float pitch, float volume) {
    Trace& trace = engine.trace();
    if (!trace.enabled()) return;
    // The effect's id (WallHit, Button, ...) when the clip is one of the sound effects.
    const AudioManager* effects = AudioManager::Existing(engine);
    const std::string_view id = effects ? effects->IdOf(clip) : std::string_view{};
    if (id.empty()) trace.Emit("sound", {{"clip", clip.name()}, {"pitch", pitch}, {"volume", volume}});
    else trace.Emit("sound", {{"id", id}, {"clip", clip.name()}, {"pitch", pitch}, {"volume", volume}});
  };
}

std::vector<SoundClips> MakeSoundClips(const GameContent& content) {
  std::vector<SoundClips> out;
  for (const SoundDef& d : content.sounds) {
    SoundClips e;
    e.SoundName = d.SoundName;
    e.enable = d.enable;
    e.clip = Synthesize(d.synth);
    e.volume = d.volume;
    e.randomPitch = d.randomPitch;
    e.minPitch = d.minPitch;
    e.maxPitch = d.maxPitch;
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace hs::game
