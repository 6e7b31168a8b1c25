// Particle presets from content JSON: every field read, defaults from built-ins and bases, and one
// message naming the file, the preset, the field and the rule for each kind of mistake.
#include <gtest/gtest.h>

#include <string>

#include "platform/effects/particle_preset_json.h"

namespace hs {
namespace {

// Loads presets from JSON text into a ParticlePresetLibrary and looks them up by name to check
// what was stored. LoadParticlePresets returns an empty string on success and otherwise a message,
// which starts with the file name passed in; no file is opened. The library is both input and
// output: its existing entries supply starting values, and it receives the new ones only when the
// whole text is accepted. The built-in presets are held to the same convention through
// ValidateParticlePreset, where an empty string means no rule is broken.
TEST(ParticlePresets, BuiltInsKeepTheRules) {
  const ParticlePresetLibrary lib = ParticlePresetLibrary::BuiltIn();
  EXPECT_EQ(lib.Names(), (std::vector<std::string>{"explosion", "fire", "hit", "levelup", "trail"}));
  for (const std::string& name : lib.Names()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ValidateParticlePreset(*lib.Find(name)), "");
  }
}

TEST(ParticlePresetJson, ReadsEveryField) {
  // Starts empty, so nothing but the text and the struct's defaults can supply a value.
  ParticlePresetLibrary lib;
  const char* text = R"({
    "spark": {
      "duration": 0.5, "looping": true,
      "startLifetime": [0.2, 0.4], "startSpeed": 3, "startSize": [0.1, 0.2],
      "startColor": [[1, 0, 0], [1, 1, 0, 0.5]],
      "colorOverLifetime": {"from": [1, 1, 1, 1], "to": [1, 1, 1, 0]},
      "sizeOverLifetime": {"from": 1, "to": 0},
      "gravityModifier": -0.5, "simulationSpace": "world", "maxParticles": 32,
      "playOnAwake": false, "useUnscaledTime": true, "stopAction": "disable", "seed": 7,
      "emission": {"rateOverTime": 5, "rateOverDistance": 2, "bursts": [{"time": 0.25, "count": 9}]},
      "shape": {"type": "box", "radius": 0.5, "angle": 10, "size": [1, 2, 3], "rotation": [-90, 0, 0]}
    }
  })";
  // ASSERT rather than EXPECT: after a failed load Find would return null and the next line would
  // dereference it.
  ASSERT_EQ(LoadParticlePresets(text, "effects.json", lib), "");
  const ParticlePreset& p = *lib.Find("spark");
  EXPECT_EQ(p.duration, 0.5f);
  EXPECT_TRUE(p.looping);
  EXPECT_EQ(p.startLifetime, (FloatRange{0.2f, 0.4f}));
  // A single number fills both ends of a range.
  EXPECT_EQ(p.startSpeed, (FloatRange{3, 3}));
  // A colour given with three channels gets an alpha of 1.
  EXPECT_EQ(p.startColor.min, (Rgba{1, 0, 0, 1}));
  EXPECT_EQ(p.startColor.max, (Rgba{1, 1, 0, 0.5f}));
  EXPECT_EQ(p.colorOverLifetime.to, (Rgba{1, 1, 1, 0}));
  EXPECT_EQ(p.sizeOverLifetime.to, 0);
  EXPECT_EQ(p.gravityModifier, -0.5f);
  EXPECT_EQ(p.simulationSpace, ParticleSpace::World);
  EXPECT_EQ(p.maxParticles, 32);
  EXPECT_FALSE(p.playOnAwake);
  EXPECT_TRUE(p.useUnscaledTime);
  EXPECT_EQ(p.stopAction, StopAction::Disable);
  EXPECT_EQ(p.seed, 7u);
  EXPECT_EQ(p.emission.rateOverTime, 5);
  EXPECT_EQ(p.emission.rateOverDistance, 2);
  ASSERT_EQ(p.emission.bursts.size(), 1u);
  // Valid only because it is below the preset's duration of 0.5; a burst at or after the duration
  // is refused.
  EXPECT_EQ(p.emission.bursts[0].time, 0.25f);
  EXPECT_EQ(p.emission.bursts[0].count, 9);
  EXPECT_EQ(p.shape.type, EmitShape::Box);
  EXPECT_EQ(p.shape.size, (Vec3{1, 2, 3}));
  EXPECT_EQ(p.shape.rotation, (Vec3{-90, 0, 0}));
}

TEST(ParticlePresetJson, EntriesStartFromTheirNamesakeOrTheirBase) {
  ParticlePresetLibrary lib = ParticlePresetLibrary::BuiltIn();
  // Copied, not referenced, because the load below changes the library's own "fire" and the
  // comparison needs its values from before.
  const ParticlePreset fire = *lib.Find("fire");
  const ParticlePreset hit = *lib.Find("hit");
  ASSERT_EQ(LoadParticlePresets(R"({"fire": {"startLifetime": 0.25},
                                    "spark": {"base": "hit", "maxParticles": 5},
                                    "plain": {}})",
                                "effects.json", lib),
            "");
  // An entry named like an existing preset starts from that preset, so only the lifetime differs
  // here.
  const ParticlePreset& tweaked = *lib.Find("fire");
  EXPECT_EQ(tweaked.startLifetime, (FloatRange{0.25f}));
  EXPECT_EQ(tweaked.looping, fire.looping);
  EXPECT_EQ(tweaked.emission.rateOverTime, fire.emission.rateOverTime);
  EXPECT_EQ(tweaked.shape.rotation, fire.shape.rotation);

  // No preset is called "spark" yet, so everything but maxParticles comes from the base it names.
  const ParticlePreset& spark = *lib.Find("spark");
  EXPECT_EQ(spark.maxParticles, 5);
  // Guards the indexing below, which also needs the built-in "hit" to have at least one burst.
  ASSERT_EQ(spark.emission.bursts.size(), hit.emission.bursts.size());
  EXPECT_EQ(spark.emission.bursts[0].count, hit.emission.bursts[0].count);

  // With neither a namesake nor a base, an entry starts from the struct's own defaults.
  EXPECT_EQ(lib.Find("plain")->maxParticles, ParticlePreset{}.maxParticles);
}

TEST(ParticlePresetJson, EachMistakeNamesFileFieldAndRule) {
  struct Case {
    const char* text;
    // Compared in full, so rewording a message, changing a limit or adding a field to the known
    // list means updating the matching case.
    const char* message;
  };
  // Cases named "x" have no namesake and start from the defaults, which is why the burst at time 2
  // is measured against a duration of 1. List positions in a path count from 0, so bursts[1] is
  // the second burst. The byte in the JSON error counts from 1: in the last text, byte 22 is the
  // closing brace right after the trailing comma.
  const Case cases[] = {
      {R"({"fire": {"startLifetime": 0}})", "effects.json: fire.startLifetime: must be > 0"},
      {R"({"fire": {"startLifetime": [0.5, 0.2]}})",
       "effects.json: fire.startLifetime: min must not exceed max"},
      {R"({"x": {"startLifetime": "long"}})",
       "effects.json: x.startLifetime: must be a number or [min, max]"},
      {R"({"x": {"duration": -1}})", "effects.json: x.duration: must be > 0"},
      {R"({"x": {"startLifetme": 1}})",
       "effects.json: x.startLifetme: unknown field (known: base, duration, looping, startLifetime, startSpeed, "
       "startSize, startColor, colorOverLifetime, sizeOverLifetime, gravityModifier, simulationSpace, maxParticles, "
       "playOnAwake, useUnscaledTime, stopAction, seed, emission, shape)"},
      {R"({"x": {"looping": 1}})", "effects.json: x.looping: must be true or false"},
      {R"({"x": {"simulationSpace": "galaxy"}})",
       R"(effects.json: x.simulationSpace: must be one of "local", "world" (found "galaxy"))"},
      {R"({"x": {"maxParticles": 2.5}})", "effects.json: x.maxParticles: must be a whole number"},
      {R"({"x": {"maxParticles": 100000}})",
       "effects.json: x.maxParticles: must be a whole number >= 1 and <= 10000 (found 100000)"},
      {R"({"x": {"startColor": [1, 2, 0]}})", "effects.json: x.startColor: channels must be in 0..1"},
      {R"({"x": {"startColor": "red"}})",
       "effects.json: x.startColor: must be a colour [r, g, b(, a)] or [colour, colour]"},
      {R"({"x": {"colorOverLifetime": {"to": [1, 1]}}})",
       "effects.json: x.colorOverLifetime.to: must be [r, g, b] or [r, g, b, a]"},
      {R"({"x": {"emission": {"rateOverTime": -3}}})", "effects.json: x.emission.rateOverTime: must be >= 0"},
      {R"({"x": {"emission": {"bursts": [{"time": 0, "count": 1}, {"time": 2, "count": 3}]}}})",
       "effects.json: x.emission.bursts[1].time: must be >= 0 and < duration (1)"},
      {R"({"x": {"emission": {"bursts": [{"time": 0, "count": 0}]}}})",
       "effects.json: x.emission.bursts[0].count: must be a whole number >= 1 and <= 10000 (found 0)"},
      {R"({"x": {"emission": {"bursts": [{"time": 0, "cout": 2}]}}})",
       "effects.json: x.emission.bursts[0].cout: unknown field (known: time, count)"},
      {R"({"x": {"shape": {"type": "cone", "angle": 90}}})",
       "effects.json: x.shape.angle: must be >= 0 and < 90"},
      {R"({"x": {"shape": {"type": "torus"}}})",
       R"(effects.json: x.shape.type: must be one of "point", "sphere", "cone", "box" (found "torus"))"},
      {R"({"x": {"shape": {"size": [1, 2]}}})", "effects.json: x.shape.size: must be [x, y, z]"},
      {R"({"x": {"seed": -1}})", "effects.json: x.seed: must be a whole number >= 0"},
      {R"({"x": {"base": "nothing"}})", R"(effects.json: x.base: no preset named "nothing")"},
      {R"({"x": 5})", "effects.json: x: must be an object"},
      {R"([1, 2])", "effects.json: must be an object of named presets"},
      {R"({"x": {"duration": 1,})", "effects.json: not valid JSON (error at byte 22)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new library for each case, so that a text accepted by mistake cannot alter the starting
    // values of the cases after it.
    ParticlePresetLibrary lib = ParticlePresetLibrary::BuiltIn();
    EXPECT_EQ(LoadParticlePresets(c.text, "effects.json", lib), c.message);
  }
}

// The text pairs a valid change to "fire" with a "zzz" that breaks the duration rule. Storing
// entries one by one as they are read could leave "fire" changed, so they have to be held back
// until all have passed.
TEST(ParticlePresetJson, AFailedLoadChangesNothing) {
  ParticlePresetLibrary lib = ParticlePresetLibrary::BuiltIn();
  // Taken by value before the load. The check further down proves something only while the
  // built-in lifetime differs from the 0.1 in the text.
  const float lifetime = lib.Find("fire")->startLifetime.min;
  // Only the failure matters here; the wording of messages is covered by the table of mistakes
  // above.
  EXPECT_NE(
      LoadParticlePresets(R"({"fire": {"startLifetime": 0.1}, "zzz": {"duration": 0}})", "effects.json", lib),
      "");
  EXPECT_EQ(lib.Find("fire")->startLifetime.min, lifetime);
  EXPECT_EQ(lib.Find("zzz"), nullptr);
}

}  // namespace
}  // namespace hs
