// baked_layout.h: the order in which the baked content (baked_content.h) stores every field.
//
// One function per type lists its fields once. The writer (content_bake.cpp) and the reader
// (baked_content.cpp) both walk these lists, each with its own `io` (a callable taking any number of
// fields), so the two cannot store the fields in different orders. The const-ness of the struct
// follows the io: the writer walks const content, the reader fills a fresh one.
//
// What an io must handle besides the structs listed here: bool, enums, integers, float, std::string,
// std::vector, std::optional, std::map, a shared pointer to content, an animation machine
// (stored as AnimatorController::Parts) and the particle library (stored as its named presets).
//
// A change to any list, or to the order of an enum's values, changes the file: raise
// kBakedContentVersion (baked_content.h) with it, so that a file baked before is refused by name
// instead of being misread. A field that a list leaves out is caught by the bake tool's read-back
// (content_compare.h) and by the content tests.
#pragma once

#include <type_traits>

#include "game/content/content.h"
#include "game/content/enemy_content.h"
#include "game/content/field_content.h"
#include "game/content/player_content.h"

namespace hs::game::baked {

// T, const or not: the lists below serve the writer (const) and the reader alike.
template <class D, class T>
concept Like = std::is_same_v<std::remove_const_t<D>, T>;

// ---- platform values ----------------------------------------------------------------------------

void Fields(auto& io, Like<Vec3> auto& v) { io(v.x, v.y, v.z); }
void Fields(auto& io, Like<Color> auto& c) { io(c.r, c.g, c.b, c.a); }
void Fields(auto& io, Like<Envelope> auto& e) { io(e.attack, e.decay, e.sustain, e.release); }
void Fields(auto& io, Like<SecondTone> auto& s) { io(s.waveform, s.startFrequency, s.endFrequency, s.delay, s.level); }
void Fields(auto& io, Like<SynthParams> auto& s) {
  io(s.name, s.sampleRate, s.waveform, s.duty, s.startFrequency, s.endFrequency, s.sweep, s.duration, s.envelope,
     s.volume, s.vibratoDepth, s.vibratoRate, s.noiseMix, s.noiseLowPass, s.second, s.seed);
}
void Fields(auto& io, Like<MusicNote> auto& n) { io(n.beat, n.midi, n.beats, n.level); }
void Fields(auto& io, Like<MusicTrack> auto& t) { io(t.instrument, t.notes); }
void Fields(auto& io, Like<MusicParams> auto& m) { io(m.name, m.tempo, m.beats, m.volume, m.sampleRate, m.tracks); }

void Fields(auto& io, Like<FloatRange> auto& r) { io(r.min, r.max); }
void Fields(auto& io, Like<ColorRange> auto& r) { io(r.min, r.max); }
void Fields(auto& io, Like<FloatRamp> auto& r) { io(r.from, r.to); }
void Fields(auto& io, Like<ColorRamp> auto& r) { io(r.from, r.to); }
void Fields(auto& io, Like<ParticleBurst> auto& b) { io(b.time, b.count); }
void Fields(auto& io, Like<EmissionSettings> auto& e) { io(e.rateOverTime, e.rateOverDistance, e.bursts); }
void Fields(auto& io, Like<ShapeSettings> auto& s) { io(s.type, s.radius, s.angle, s.size, s.rotation); }
void Fields(auto& io, Like<ParticlePreset> auto& p) {
  io(p.duration, p.looping, p.startLifetime, p.startSpeed, p.startSize, p.startColor, p.colorOverLifetime,
     p.sizeOverLifetime, p.gravityModifier, p.simulationSpace, p.maxParticles, p.playOnAwake, p.useUnscaledTime,
     p.stopAction, p.emission, p.shape, p.seed);
}

void Fields(auto& io, Like<AnimatorParameter> auto& p) { io(p.name, p.type, p.defaultValue); }
void Fields(auto& io, Like<AnimationEvent> auto& e) { io(e.time, e.function); }
void Fields(auto& io, Like<AnimatorCondition> auto& c) { io(c.parameter, c.mode, c.value); }
void Fields(auto& io, Like<AnimatorTransition> auto& t) {
  io(t.to, t.conditions, t.hasExitTime, t.exitTime, t.duration, t.canTransitionToSelf);
}
void Fields(auto& io, Like<AnimatorState> auto& s) {
  io(s.name, s.clipName, s.length, s.loop, s.speed, s.events, s.transitions);
}
void Fields(auto& io, Like<AnimatorController::Parts> auto& p) {
  io(p.name, p.parameters, p.states, p.anyStateTransitions, p.defaultState);
}
void Fields(auto& io, Like<LegacyClip> auto& c) { io(c.name, c.length, c.loop); }

// ---- game.json, levels.json, sounds.json ---------------------------------------------------------

void Fields(auto& io, Like<GameSettings> auto& s) {
  io(s.fps, s.controlTime, s.analyticsInitSeconds, s.wallHealth, s.chronometerSpeed, s.needLevelValue, s.damageValue,
     s.hpValue, s.rateValue);
}
void Fields(auto& io, Like<CameraDef> auto& c) {
  io(c.name, c.position, c.euler, c.fieldOfView, c.fitAspect, c.priority, c.active);
}
void Fields(auto& io, Like<LevelDef> auto& l) {
  io(l.name, l.title, l.camIndex, l.range, l.ballIconIndex, l.enemies, l.wallZ);
}
void Fields(auto& io, Like<SoundDef> auto& s) {
  io(s.SoundName, s.enable, s.volume, s.randomPitch, s.minPitch, s.maxPitch, s.synth);
}

// ---- the enemies ----------------------------------------------------------------------------------

void Fields(auto& io, Like<MeshPartDef> auto& p) {
  io(p.name, p.shape, p.size, p.offset, p.rotation, p.color, p.emissive, p.metallic, p.role);
}
void Fields(auto& io, Like<EnemyTemplateDef> auto& t) {
  io(t.name, t.kind, t.baseHealth, t.health, t.force, t.isRanger, t.isBasketPote, t.controllerFile, t.controller,
     t.model, t.deadModel, t.hitPoint, t.spawnPoint, t.labelPoint, t.colliderRadius, t.colliderHeight);
}
void Fields(auto& io, Like<WaveTableDef> auto& w) { io(w.level, w.waveSpawnCount, w.waveSpawnTime, w.sandbox); }
void Fields(auto& io, Like<EnemyContent> auto& e) {
  io(e.enemyLayer, e.wallLayer, e.wallTriggerSize, e.wallTriggerCenter, e.bombRadius, e.bombDamage, e.thrownBallForce,
     e.thrownBallDiameter, e.thrownBallColor, e.templates, e.waves);
}

// ---- the player's side ----------------------------------------------------------------------------

void Fields(auto& io, Like<BallDef> auto& b) {
  io(b.name, b.isBomb, b.isFire, b.diameter, b.color, b.emissive, b.trail, b.fuse);
}
void Fields(auto& io, Like<CharacterDef> auto& c) {
  io(c.name, c.kind, c.ballType, c.shootType, c.ballDamage, c.rotationSpeed, c.animator, c.clips, c.jersey, c.skin,
     c.height);
}
void Fields(auto& io, Like<RosterSlot> auto& s) { io(s.character, s.position); }
void Fields(auto& io, Like<RosterDef> auto& r) { io(r.name, r.slots); }
void Fields(auto& io, Like<SkillBarDef> auto& b) { io(b.name, b.needTime, b.icons, b.color); }
void Fields(auto& io, Like<CardDef> auto& c) {
  io(c.id, c.Name, c.Description, c.buttonImage, c.icon, c.characterIndex, c.skill, c.addNewSkill);
}
void Fields(auto& io, Like<PlayerContent> auto& p) {
  io(p.balls, p.characters, p.rosters, p.levelRosters, p.bars, p.cards, p.startPool, p.cardPrompt);
}

// ---- the field, the upgrades, the tutorial --------------------------------------------------------

void Fields(auto& io, Like<UIBurstDef> auto& b) {
  io(b.burstCount, b.travelTime, b.launchInterval, b.spread, b.size, b.color);
}
void Fields(auto& io, Like<CoinDef> auto& c) {
  io(c.layer, c.shapeRadius, c.diameter, c.thickness, c.color, c.emissive, c.metallic, c.flashColor, c.xpBurst);
}
void Fields(auto& io, Like<XpPickupDef> auto& x) { io(x.effect, x.color); }
void Fields(auto& io, Like<BarrelDef> auto& b) {
  io(b.layer, b.shapeRadius, b.speed, b.rotateSpeed, b.radius, b.damage, b.diameter, b.length, b.color,
     b.explosionEffect);
}
void Fields(auto& io, Like<UpgradeDef> auto& u) {
  io(u.kind, u.upgradeName, u.title, u.icon, u.baseValue, u.increaseValue, u.maxLevel, u.upgradeCost, u.color);
}
void Fields(auto& io, Like<GreyscaleDef> auto& g) { io(g.shader, g.effectAmount, g.brightnessAmount); }
void Fields(auto& io, Like<TutorialContentDef> auto& t) {
  io(t.coinText, t.barrelText, t.secondImage, t.thirdImage, t.holePadding, t.dimColor);
}
void Fields(auto& io, Like<FieldContent> auto& f) {
  io(f.touchLayers, f.coin, f.xp, f.barrel, f.successBurst, f.testerDelay, f.greyscale, f.upgrades, f.tutorial,
     f.enemyMask);
}

// ---- the whole ------------------------------------------------------------------------------------

void Fields(auto& io, Like<GameContent> auto& c) {
  io(c.settings, c.cameras, c.levels, c.randomLevels, c.sounds, c.music, c.particles, c.enemies, c.player, c.field);
}

}  // namespace hs::game::baked
