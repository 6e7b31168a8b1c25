// AudioSource through the AudioSystem and the null back end: overlapping one-shots, volume scales,
// pitch, mute, the source's own looping clip, and what ends the sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace hs {

// Plays clips through a source and compares what the null back end recorded with the expected
// sounds. Two views of the back end matter: played() keeps each sound as it was started, while
// sounding() shows the voices still active with their present pitch and volume. The system's
// onPlay hook fills a third list, `traced`. Time passes only through Frames, so a clip's end is
// placed by counting steps of 1/60 s. The printer above the tests makes mismatched lists readable.
void PrintTo(const PlayedSound& s, std::ostream* os) {
  *os << "{" << s.clip << " pitch " << s.pitch << " volume " << s.volume << (s.loop ? " loop}" : "}");
}

namespace {

constexpr float kDt = 1.0f / 60;

// A silent clip of `seconds` at 1000 samples per second: only its length matters here.
AudioClipRef Clip(const char* name, float seconds) {
  return std::make_shared<const AudioClip>(name, 1000, std::vector<float>(static_cast<size_t>(seconds * 1000)));
}

// Members are initialized in the order they are declared: the engine has to come first, then the
// system, since the references below them are taken from those two.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    // The hook receives no loop flag, so `traced` holds false even for a looping clip; compare
    // whole entries only for one-shots.
    audio.onPlay = [this](const AudioClip& c, float pitch, float volume) {
      traced.push_back({c.name(), pitch, volume, false});
    };
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kDt);
  }

  Engine engine;
  AudioSystem& audio = engine.AddSystem(SystemPhase::Late, std::make_unique<AudioSystem>());
  // The cast is unchecked and relies on a default-constructed AudioSystem using the null back end.
  NullAudioBackend& backend = static_cast<NullAudioBackend&>(audio.backend());
  AudioSource& source = engine.CreateObject("AudioManager").AddComponent<AudioSource>();
  std::vector<PlayedSound> traced;
  const AudioClipRef coin = Clip("coin", 0.5f);
  const AudioClipRef thud = Clip("thud", 0.2f);
};

TEST_F(AudioSourceTest, OneShotsOverlapAtSourceVolumeTimesTheirScale) {
  source.SetVolume(0.8f);
  source.PlayOneShot(coin, 0.5f);
  source.PlayOneShot(coin, 0.5f);
  source.PlayOneShot(thud);
  const std::vector<PlayedSound> expected{
      {"coin", 1, 0.8f * 0.5f, false}, {"coin", 1, 0.8f * 0.5f, false}, {"thud", 1, 0.8f, false}};
  EXPECT_EQ(backend.played(), expected);
  EXPECT_EQ(traced, expected);
  EXPECT_EQ(backend.sounding(), expected);  // none cut another
  Frames(13);                               // 0.217 s: the thud is over
  EXPECT_EQ(backend.activeVoices(), 2u);
  // 31 frames in all, past the 0.5 s of both coins, so nothing sounds any more.
  Frames(18);  // 0.517 s
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, EachOneShotKeepsThePitchItStartedWithAndRingsOutWhilePaused) {
  engine.clock().SetTimeScale(0);  // sounds play in real time
  source.SetPitch(1.3f);
  source.PlayOneShot(coin);  // 0.5 s of clip at 1.3: 0.385 s
  // Changing the pitch leaves the coin already sounding at 1.3, unlike the source's own clip,
  // which follows the change.
  source.SetPitch(0.7f);
  source.PlayOneShot(coin);  // at 0.7: 0.714 s
  EXPECT_EQ(backend.played()[0].pitch, 1.3f);
  EXPECT_EQ(backend.played()[1].pitch, 0.7f);
  Frames(24);  // 0.4 s
  ASSERT_EQ(backend.sounding().size(), 1u);
  EXPECT_EQ(backend.sounding()[0].pitch, 0.7f);
  Frames(19);  // 0.717 s
  EXPECT_FALSE(source.isPlaying());
}

struct PitchCase {
  float requested;
  float applied;
};

void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.requested; }

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class PitchRange : public AudioSourceTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(PitchRange, IsClampedToWhatBackEndsAccept) {
  source.SetPitch(GetParam().requested);
  source.PlayOneShot(coin);
  EXPECT_EQ(source.pitch(), GetParam().applied);
  EXPECT_EQ(backend.played().at(0).pitch, GetParam().applied);
}

// Zero and negative requests end at the minimum. NaN needs a rule of its own, here a pitch of 1,
// because comparisons with it are false and a plain clamp can let it through.
INSTANTIATE_TEST_SUITE_P(Values, PitchRange,
                         ::testing::Values(PitchCase{1.0f, 1.0f}, PitchCase{0.92f, 0.92f},
                                           PitchCase{0.0f, AudioSystem::kMinPitch},
                                           PitchCase{-2.0f, AudioSystem::kMinPitch},
                                           PitchCase{10.0f, AudioSystem::kMaxPitch},
                                           PitchCase{std::numeric_limits<float>::quiet_NaN(), 1.0f}));

TEST_F(AudioSourceTest, VolumeAndScaleAreKeptInRange) {
  // 1.5 is cut to 1, so the scales show directly in the results: -1 is raised to 0, and 2 gives 1
  // * 2 = 2.
  source.SetVolume(1.5f);
  source.PlayOneShot(coin, -1);
  source.PlayOneShot(coin, 2);
  EXPECT_EQ(source.volume(), 1.0f);
  EXPECT_EQ(backend.played().at(0).volume, 0.0f);
  EXPECT_EQ(backend.played().at(1).volume, 2.0f);  // a scale above 1 is the caller's to give
}

TEST_F(AudioSourceTest, MuteSilencesWhatPlaysAndStartsNoOneShots) {
  source.SetVolume(0.6f);
  source.clip = Clip("wind", 2);
  source.loop = true;
  source.Play();
  source.PlayOneShot(coin, 0.5f);
  source.SetMute(true);
  source.PlayOneShot(thud);  // dropped: neither played nor traced
  EXPECT_EQ(backend.played().size(), 2u);
  EXPECT_EQ(traced.size(), 2u);
  EXPECT_EQ(backend.sounding(),
            (std::vector<PlayedSound>{{"wind", 1, 0, true}, {"coin", 1, 0, false}}));
  // The voices kept their own scales while silent: the coin returns at 0.6 * 0.5 = 0.3, not at the
  // source's 0.6.
  source.SetMute(false);
  EXPECT_EQ(backend.sounding(),
            (std::vector<PlayedSound>{{"wind", 1, 0.6f, true}, {"coin", 1, 0.6f * 0.5f, false}}));
}

TEST_F(AudioSourceTest, OwnClipLoopsUntilStoppedAndRestartsOnPlay) {
  source.clip = Clip("wind", 0.25f);
  source.loop = true;
  source.Play();
  source.PlayOneShot(coin);
  // 2 s: eight rounds of the 0.25 s clip, and long enough for the coin to end, so the single voice
  // counted below is the wind.
  Frames(120);
  EXPECT_TRUE(source.isPlaying());
  source.Play();  // restarts: still one voice of its own clip
  EXPECT_EQ(backend.activeVoices(), 1u);
  source.SetPitch(1.5f);  // acts on the playing clip
  EXPECT_EQ(backend.sounding().at(0).pitch, 1.5f);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  // The record keeps the pitch of 1 from the restart, although the clip was later moved to 1.5.
  EXPECT_EQ(backend.played().back(), (PlayedSound{"wind", 1, 1, true}));
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsSounds) {
  source.clip = Clip("wind", 1);
  source.loop = true;
  source.Play();
  source.PlayOneShot(coin);
  // No frame has run, so the coin cannot have ended by itself: destruction cuts off one-shots as
  // well as the loop.
  engine.DestroyImmediate(source.gameObject());
  EXPECT_EQ(backend.activeVoices(), 0u);
}

// With no AudioSystem in the engine both ways of playing return quietly, and the source reports
// that it is silent.
TEST(AudioSourceWithoutSystem, PlaysNothing) {
  Engine engine;
  AudioSource& source = engine.CreateObject("lonely").AddComponent<AudioSource>(Clip("coin", 0.5f));
  source.PlayOneShot(source.clip);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace hs
