// Sound effects: the first entry of a name decides; pitches; overlapping one-shots.
#include "game/core/audio_manager.h"
#include "platform/audio/synth.h"
#include "tests/game/support/game_fixture.h"

namespace hs::game {
namespace {

using testing::GameFixture;
using Id = AudioManager::SoundClip;

// Plays sounds through the AudioManager and checks the clip, pitch and volume that reached the
// sound output. SetUp loads a level and makes two clips, "a" and "b". A test replaces the
// manager's entries with its own, calls PlaySound and reads the result from Played().
class SoundTest : public GameFixture {
 protected:
  void SetUp() override {
    LoadLevel();
    audio = AudioManager::Instance(engine);
    clipA = Clip("a");
    clipB = Clip("b");
  }
  // A fresh parameter set per clip: assigning a second short literal over the first name trips
  // g++ 12's false -Wrestrict at -O2.
  static AudioClipRef Clip(std::string name) {
    SynthParams p;
    p.name = std::move(name);
    return Synthesize(p);
  }
  void Entries(std::vector<SoundClips> list) { audio->soundClips = std::move(list); }
  [[nodiscard]] std::vector<PlayedSound> Played() {
    std::vector<PlayedSound> out;
    // Keeps just the two test clips, so sounds the level itself plays don't disturb the counts.
    for (const PlayedSound& s : sounds().played())
      if (s.clip == "a" || s.clip == "b") out.push_back(s);
    return out;
  }
  AudioManager* audio = nullptr;
  AudioClipRef clipA, clipB;
};

TEST_F(SoundTest, TheFirstEntryOfANameDecidesEvenWhenDisabled) {
  // The enabled second entry would play clip "b" if the search went on past the disabled one.
  Entries({{"Button", false, clipA, 1, false, 1, 1}, {"Button", true, clipB, 1, false, 1, 1}});
  audio->PlaySound(Id::Button);
  EXPECT_TRUE(Played().empty());
}

TEST_F(SoundTest, PitchIsOneUnlessRandomAndExactWhenTheRangeIsAPoint) {
  // Fire's range is a single point, so its random pitch is known. WallHit has random pitch off, so
  // its range of 0.2 to 3 is ignored.
  Entries({{"Fire", true, clipA, 0.5f, true, 1.3f, 1.3f}, {"WallHit", true, clipB, 1, false, 0.2f, 3}});
  audio->PlaySound(Id::Fire);
  audio->PlaySound(Id::WallHit);
  const auto played = Played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_FLOAT_EQ(played[0].pitch, 1.3f);
  EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(played[1].pitch, 1.0f);
}

TEST_F(SoundTest, OneShotsInTheSameFrameOverlapAndUnknownIdsPlayNothing) {
  Entries({{"EnemyHit", true, clipA, 1, true, 0.8f, 1.2f}});
  audio->PlaySound(Id::EnemyHit);
  audio->PlaySound(Id::EnemyHit);
  // No entry has this name, so the count stays at 2.
  audio->PlaySound(Id::BasketHit);
  const auto played = Played();
  ASSERT_EQ(played.size(), 2u);
  for (const PlayedSound& s : played) {
    EXPECT_GE(s.pitch, 0.8f);
    EXPECT_LE(s.pitch, 1.2f);
  }
}

}  // namespace
}  // namespace hs::game
