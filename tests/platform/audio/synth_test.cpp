// Synthesis: the game's five kinds of effect render deterministically, start and end silent and stay
// within their volume; the envelope, the sweep curves and the second tone shape what they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/synth.h"
#include "platform/audio/synth_json.h"

namespace hs {
namespace {

// The largest magnitude among samples [from, to) seconds.
float PeakBetween(const AudioClip& clip, double from, double to) {
  float peak = 0;
  // Times become sample indices by truncation. The end is capped at the clip's size, so a caller
  // may pass a time past the end to take in the last sample; a range that starts past the end is
  // empty and gives 0.
  const auto first = static_cast<size_t>(from * clip.sampleRate());
  const auto last = std::min(clip.sampleCount(), static_cast<size_t>(to * clip.sampleRate()));
  for (size_t i = first; i < last; ++i) peak = std::max(peak, std::abs(clip.SampleAt(i)));
  return peak;
}

// Sign changes among samples [from, to) seconds: twice the frequency per second of a plain tone.
int CrossingsBetween(const AudioClip& clip, double from, double to) {
  int crossings = 0;
  const auto first = static_cast<size_t>(from * clip.sampleRate());
  const auto last = std::min(clip.sampleCount(), static_cast<size_t>(to * clip.sampleRate()));
  // Starts one sample in, because a sample is compared with the one before it. Zero counts as
  // positive, so a wave passing -, 0, + makes one crossing, not two, and one that touches 0 from
  // above makes none.
  for (size_t i = first + 1; i < last; ++i)
    if ((clip.SampleAt(i - 1) < 0) != (clip.SampleAt(i) < 0)) ++crossings;
  return crossings;
}

// Uses EXPECT rather than ASSERT, which cannot be used in a function that returns a value. A
// failed load therefore marks the test as failed and the caller goes on with default parameters.
SynthParams MustLoad(const std::string& json) {
  SynthParamsResult r = LoadSynthParams(json, "test.json");
  EXPECT_TRUE(r.ok()) << r.error;
  return r.params.value_or(SynthParams{});
}

struct Effect {
  const char* name;
  const char* json;
};

// GoogleTest finds this overload through the namespace of Effect, so it has to stay beside the
// type. Without it a failure would print the parameter's raw bytes.
void PrintTo(const Effect& c, std::ostream* os) { *os << c.name; }

class GameEffect : public ::testing::TestWithParam<Effect> {};

TEST_P(GameEffect, RendersSilentAtBothEndsWithinItsVolumeAndTheSameEveryTime) {
  const SynthParams p = MustLoad(GetParam().json);
  const AudioClipRef clip = Synthesize(p);
  EXPECT_EQ(clip->name(), p.name);
  EXPECT_EQ(clip->sampleRate(), p.sampleRate);
  // The extra sample is the one at the end time. HitThud: 0.15 s at 22050 Hz is 3307.5 samples,
  // rounded to 3308, plus one makes 3309. That clip is then 1.5 samples longer than its duration,
  // which is why the length check below allows two.
  EXPECT_EQ(clip->sampleCount(), static_cast<size_t>(std::lround(static_cast<double>(p.duration) * p.sampleRate)) + 1);
  EXPECT_NEAR(clip->length(), p.duration, 2.0 / p.sampleRate);  // the last sample lies on the end
  EXPECT_EQ(clip->SampleAt(0), 0.0f);
  EXPECT_EQ(clip->SampleAt(clip->sampleCount() - 1), 0.0f);
  // The range runs a second past the end on purpose, so that the last sample is included whatever
  // the rounding.
  const float peak = PeakBetween(*clip, 0, p.duration + 1);
  EXPECT_LE(peak, p.volume * (1 + 1e-6f));
  EXPECT_GT(peak, p.volume * 0.1f);  // and audible
  // The release fades it out: its last 5 ms are far quieter than the loudest part.
  EXPECT_LT(PeakBetween(*clip, p.duration - 0.005, p.duration + 1), peak * 0.25f);
  // A second render must match bit for bit, so noise may depend on nothing but the parameters:
  // state kept from one call to the next would break this.
  EXPECT_EQ(Synthesize(p)->floatSamples(), clip->floatSamples());
}

// The effects leave out different keys (CoinChime has no sampleRate, HitThud no seed), so loading
// them also relies on those being optional. The lambda turns the effect's name into the test's
// name, which must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GameEffect,
    ::testing::Values(
        Effect{"CoinChime", R"({"name": "coin", "waveform": "square", "startFrequency": 988, "duration": 0.35,
               "envelope": {"attack": 0.002, "decay": 0.05, "sustain": 0.5, "release": 0.2}, "volume": 0.5,
               "second": {"waveform": "square", "startFrequency": 1319, "delay": 0.08, "level": 0.8}})"},
        Effect{"ThrowWhoosh", R"({"name": "throw", "waveform": "sine", "startFrequency": 300, "endFrequency": 900,
               "duration": 0.25, "envelope": {"attack": 0.08, "decay": 0.02, "sustain": 0.8, "release": 0.12},
               "noise": {"mix": 0.9, "lowPass": 1200}, "seed": 11})"},
        Effect{"HitThud", R"({"name": "thud", "sampleRate": 22050, "waveform": "sine", "startFrequency": 180,
               "endFrequency": 60, "duration": 0.15, "envelope": {"attack": 0.002, "decay": 0.03, "sustain": 0.6,
               "release": 0.08}, "volume": 0.9, "noise": {"mix": 0.3, "lowPass": 400}})"},
        Effect{"Explosion", R"({"name": "boom", "waveform": "noise", "startFrequency": 900, "endFrequency": 80,
               "duration": 0.9, "envelope": {"attack": 0.005, "decay": 0.2, "sustain": 0.4, "release": 0.6},
               "noise": {"mix": 0.6, "lowPass": 800}, "seed": 3})"},
        Effect{"LevelUp", R"({"name": "levelup", "waveform": "square", "duty": 0.25, "startFrequency": 523,
               "endFrequency": 1046, "sweep": "linear", "duration": 0.6, "vibrato": {"depth": 0.02, "rate": 8},
               "second": {"waveform": "triangle", "startFrequency": 1046, "endFrequency": 2092, "level": 0.4}})"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Synth, NoiseFollowsItsSeed) {
  SynthParams p;
  p.name = "boom";
  p.waveform = Waveform::Noise;
  p.noiseMix = 0.5f;
  // Rendered with the default seed, which has to differ from the 2 set below. Nothing else changes
  // between the two renders.
  const AudioClipRef a = Synthesize(p);
  p.seed = 2;
  EXPECT_NE(Synthesize(p)->floatSamples(), a->floatSamples());
}

// A 441 Hz sine (100 samples a cycle, so the sampled peaks are exact) at volume 0.8 with sustain 0.5.
TEST(Synth, EnvelopeRisesDecaysHoldsAndReleases) {
  SynthParams p;
  p.name = "tone";
  p.startFrequency = p.endFrequency = 441;
  p.duration = 0.2f;
  p.volume = 0.8f;
  // On the clip's time line the attack ends at 0.01 s and the decay at 0.03 s; the release starts
  // at 0.2 - 0.05 = 0.15 s. The windows below are cut to these times.
  p.envelope = {.attack = 0.01f, .decay = 0.02f, .sustain = 0.5f, .release = 0.05f};
  const AudioClipRef clip = Synthesize(p);
  EXPECT_LT(PeakBetween(*clip, 0, 0.002), 0.8f * 0.2f);            // early in the attack
  // The top falls short of 0.8 because no crest of the sine lies exactly at 0.01 s. The next one
  // is at about 0.01077 s, where the decay has gone 0.00077 / 0.02 of the way from 1 to 0.5: 0.8 *
  // 0.981 = 0.785.
  EXPECT_NEAR(PeakBetween(*clip, 0.005, 0.015), 0.785f, 0.005f);  // its top, just after t = 0.01
  EXPECT_NEAR(PeakBetween(*clip, 0.04, 0.15), 0.4f, 1e-4f);       // the sustain
  // At 0.175 s half of the release is left, so 0.8 * 0.5 * 0.5 = 0.2. The level only falls from
  // there, which makes the window's start its peak.
  EXPECT_NEAR(PeakBetween(*clip, 0.175, 0.2), 0.2f, 0.01f);       // halfway down the release
}

// The linear midpoint is the mean, (200 + 800) / 2 = 500; the exponential one is the geometric
// mean, sqrt(200 * 800) = 400.
struct SweepCase {
  Sweep sweep;
  int midpointHz;  // 200 -> 800 Hz: 500 halfway when linear, 400 when exponential
};

class SweepCurve : public ::testing::TestWithParam<SweepCase> {};

// A tenth of a second holds midpointHz / 10 cycles, hence midpointHz / 5 crossings: 100 for the
// linear sweep and 80 for the exponential one. The tolerance of 2 cannot mistake one curve for the
// other.
TEST_P(SweepCurve, PassesTheMidpointFrequencyHalfwayThrough) {
  SynthParams p;
  p.name = "sweep";
  p.startFrequency = 200;
  p.endFrequency = 800;
  p.sweep = GetParam().sweep;
  p.duration = 1;
  const AudioClipRef clip = Synthesize(p);
  // 0.1 s around the middle: two crossings per cycle.
  EXPECT_NEAR(CrossingsBetween(*clip, 0.45, 0.55), GetParam().midpointHz / 5, 2);
}

INSTANTIATE_TEST_SUITE_P(Curves, SweepCurve,
                         ::testing::Values(SweepCase{Sweep::Linear, 500}, SweepCase{Sweep::Exponential, 400}));

TEST(Synth, SecondToneEntersAfterItsDelay) {
  SynthParams p;
  p.name = "chime";
  p.duration = 0.3f;
  p.envelope.sustain = 0.5f;
  const AudioClipRef single = Synthesize(p);
  p.second = SecondTone{.waveform = Waveform::Sine, .startFrequency = 1320, .endFrequency = 1320, .delay = 0.1f,
                        .level = 0.3f};
  const AudioClipRef both = Synthesize(p);
  const size_t delaySamples = static_cast<size_t>(0.1 * p.sampleRate);
  const std::vector<float>& a = single->floatSamples();
  const std::vector<float>& b = both->floatSamples();
  // Before the delay the two clips must be identical, not just close, so adding a second tone may
  // not rescale or shift the first one.
  EXPECT_TRUE(std::equal(a.begin(), a.begin() + static_cast<long>(delaySamples), b.begin()));
  // Guards against a second tone that is ignored, which would pass the check above.
  EXPECT_NE(std::vector<float>(a.begin() + static_cast<long>(delaySamples), a.end()),
            std::vector<float>(b.begin() + static_cast<long>(delaySamples), b.end()));
}

TEST(AudioClip, ConvertsFloatSamplesToSixteenBits) {
  const AudioClip clip("c", 22050, std::vector<float>{0, 1, -1, 0.5f, 2, -3});
  // Full scale is 32767 on both sides, so -1 gives -32767 and not -32768. 0.5 gives 16383.5, which
  // rounds to 16384, and 2 and -3 are clamped to full scale instead of wrapping round.
  EXPECT_EQ(clip.ToInt16(), (std::vector<int16_t>{0, 32767, -32767, 16384, 32767, -32767}));
  EXPECT_FLOAT_EQ(clip.length(), 6.0f / 22050);
}

}  // namespace
}  // namespace hs
