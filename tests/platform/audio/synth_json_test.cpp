// Effect descriptions in JSON: defaults fill what is left out, and each fault names the source and
// the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "platform/audio/synth_json.h"

namespace hs {
namespace {

// Reads synthesizer effects from JSON and checks the filled-in parameters or the exact error
// string. One full effect shows which values are read and which are defaulted, including those
// that follow another field. The table of faults adds a fragment to a small valid effect, so each
// case differs from a good file in just that fragment. The remaining tests cover missing fields,
// broken text and an effect embedded in a larger file, whose prefix comes from the caller.
TEST(SynthJson, FillsDefaultsAndReadsEveryGroup) {
  SynthParamsResult r = LoadSynthParams(R"({"name": "coin", "waveform": "square", "startFrequency": 988,
      "duration": 0.35, "sampleRate": 22050, "envelope": {"release": 0.2}, "vibrato": {"depth": 0.1, "rate": 6},
      "noise": {"mix": 0.25}, "second": {"startFrequency": 1319, "delay": 0.08}, "seed": 4000000000})",
                                        "sounds/coin.json");
  ASSERT_TRUE(r.ok()) << r.error;
  const SynthParams& p = *r.params;
  EXPECT_EQ(p.waveform, Waveform::Square);
  EXPECT_EQ(p.sampleRate, 22050);
  EXPECT_EQ(p.endFrequency, 988.0f);  // no sweep unless asked
  EXPECT_EQ(p.sweep, Sweep::Exponential);
  EXPECT_EQ(p.envelope.release, 0.2f);
  // Compared with a fresh Envelope, not a number: giving one field of the group must leave the
  // others at their defaults.
  EXPECT_EQ(p.envelope.attack, Envelope{}.attack);
  EXPECT_EQ(p.vibratoRate, 6.0f);
  EXPECT_EQ(p.noiseMix, 0.25f);
  // Asserted because the lines below dereference the optional.
  ASSERT_TRUE(p.second.has_value());
  // The second tone does not inherit from the first: its waveform is the default sine although the
  // effect is square, and its end frequency follows its own start of 1319.
  EXPECT_EQ(p.second->waveform, Waveform::Sine);
  EXPECT_EQ(p.second->endFrequency, 1319.0f);
  // 4000000000 is above the signed 32-bit limit of 2147483647, so this fails if the seed ever
  // passes through an int.
  EXPECT_EQ(p.seed, 4000000000u);
}

struct BadEffect {
  const char* name;
  const char* fields;  // added to a valid minimal effect; a later key replaces an earlier one
  const char* error;
};

void PrintTo(const BadEffect& c, std::ostream* os) { *os << c.name; }

class SynthJsonError : public ::testing::TestWithParam<BadEffect> {};

TEST_P(SynthJsonError, NamesTheSourceAndTheField) {
  // The table's messages depend on these values: the duration of 0.3 s appears in the envelope and
  // delay limits.
  const std::string base = R"({"name": "thud", "waveform": "sine", "startFrequency": 120, "duration": 0.3)";
  // The comma is written only when there is something to add, since JSON allows none before the
  // closing brace.
  const std::string text = base + (*GetParam().fields ? std::string(", ") + GetParam().fields : "") + "}";
  SynthParamsResult r = LoadSynthParams(text, "sounds/thud.json");
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, std::string("sounds/thud.json: ") + GetParam().error);
}

// Several limits are worked out from other fields. A rate of 22050 allows at most 11025 Hz, so
// 12000 is refused, while ZeroFrequency names 22050 Hz because the default rate is 44100. The
// envelope's 0.25 + 0.125 + 0.125 gives 0.5 s against a duration of 0.3 s; these fractions are
// exact in binary, so the sum prints cleanly. A delay equal to the duration is already too late.
// 1e300 is a valid JSON number but does not fit a float, and gets a message other than the range
// one. The seed's upper limit is the largest unsigned 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Faults, SynthJsonError,
    ::testing::Values(
        BadEffect{"UnknownField", R"("volumee": 1)",
                  "volumee: unknown field (known: name, sampleRate, waveform, duty, startFrequency, endFrequency, "
                  "sweep, duration, envelope, volume, vibrato, noise, second, seed)"},
        BadEffect{"UnknownEnvelopeField", R"("envelope": {"atack": 0.01})",
                  "envelope.atack: unknown field (known: attack, decay, sustain, release)"},
        BadEffect{"EnvelopeNotAnObject", R"("envelope": 0.1)", "envelope: must be an object"},
        BadEffect{"EmptyName", R"("name": "")", "name: must not be empty"},
        BadEffect{"UnknownWaveform", R"("waveform": "sawtooth")",
                  R"(waveform: must be one of "sine", "square", "triangle", "saw", "noise" (found "sawtooth"))"},
        BadEffect{"UnknownSweep", R"("sweep": "log")", R"(sweep: must be one of "exponential", "linear" (found "log"))"},
        BadEffect{"OtherSampleRate", R"("sampleRate": 48000)", "sampleRate: must be 44100 or 22050"},
        BadEffect{"FractionalSampleRate", R"("sampleRate": 44100.5)", "sampleRate: must be a whole number"},
        BadEffect{"AboveHalfTheSampleRate", R"("sampleRate": 22050, "endFrequency": 12000)",
                  "endFrequency: must be above 0 and at most 11025 Hz (half the sample rate)"},
        BadEffect{"ZeroFrequency", R"("startFrequency": 0)",
                  "startFrequency: must be above 0 and at most 22050 Hz (half the sample rate)"},
        BadEffect{"ZeroDuration", R"("duration": 0)", "duration: must be above 0 and at most 10 s"},
        BadEffect{"DurationBeyondAnyFloat", R"("duration": 1e300)", "duration: the number 1e300 is out of range for a float"},
        BadEffect{"VolumeAsText", R"("volume": "loud")", "volume: must be a number"},
        BadEffect{"VolumeAboveOne", R"("volume": 1.5)", "volume: must be a number from 0 to 1"},
        BadEffect{"DutyOfOne", R"("duty": 1)", "duty: must be between 0 and 1 (exclusive)"},
        BadEffect{"SustainAboveOne", R"("envelope": {"sustain": 1.5})", "envelope.sustain: must be a number from 0 to 1"},
        BadEffect{"NegativeAttack", R"("envelope": {"attack": -0.01})",
                  "envelope.attack: must be a number from 0 to 10 s"},
        BadEffect{"EnvelopeLongerThanTheSound", R"("envelope": {"attack": 0.25, "decay": 0.125, "release": 0.125})",
                  "envelope: attack + decay + release (0.5 s) exceed the duration (0.3 s)"},
        BadEffect{"FullVibrato", R"("vibrato": {"depth": 1})", "vibrato.depth: must be at least 0 and less than 1"},
        BadEffect{"NoiseMixAboveOne", R"("noise": {"mix": 2})", "noise.mix: must be a number from 0 to 1"},
        BadEffect{"SecondWithoutFrequency", R"("second": {"delay": 0.1})", "second.startFrequency: is missing"},
        BadEffect{"SecondAfterTheEnd", R"("second": {"startFrequency": 440, "delay": 0.3})",
                  "second.delay: must be at least 0 and less than the duration (0.3 s)"},
        BadEffect{"NegativeSeed", R"("seed": -1)", "seed: must be a whole number >= 0 and <= 4294967295 (found -1)"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(SynthJson, MissingFieldsAndBrokenFiles) {
  EXPECT_EQ(LoadSynthParams(R"({"name": "a", "waveform": "sine", "startFrequency": 100})", "s.json").error,
            "s.json: duration: is missing");
  // The start frequency and duration are missing here too; the name is the one reported, so the
  // order of the checks is part of what is tested.
  EXPECT_EQ(LoadSynthParams(R"({"waveform": "sine"})", "s.json").error, "s.json: name: is missing");
  EXPECT_EQ(LoadSynthParams("[1, 2]", "s.json").error, "s.json: must hold a JSON object at the top");
  // The text is 9 bytes long and bytes count from 1, so byte 10 is the point just past its end.
  EXPECT_EQ(LoadSynthParams("{\"name\": ", "s.json").error, "s.json: not valid JSON (error at byte 10)");
}

// The entry also lacks its frequency and duration, but the unknown waveform is found first. The
// caller's prefix, with its list index, stands unchanged before the field's path.
TEST(SynthJson, EmbeddedEffectErrorsCarryTheCallersPrefix) {
  const nlohmann::json list = nlohmann::json::parse(R"([{"name": "a", "waveform": "hum"}])", nullptr, false);
  EXPECT_EQ(ParseSynthParams(list[0], "sounds.json: sounds[0]").error,
            R"(sounds.json: sounds[0]: waveform: must be one of "sine", "square", "triangle", "saw", "noise" (found "hum"))");
}

}  // namespace
}  // namespace hs
