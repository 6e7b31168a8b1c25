// The recorder writes the script format: the replay parser reads it back to the same seed, save,
// frame times and inputs on the same frames; the mixer silences effects and music apart; settings
// keep to their own keys and read damaged values as the default.
#include <gtest/gtest.h>

#include "app/shell/mixer.h"
#include "app/shell/recorder.h"
#include "app/shell/settings.h"
#include "app/sim/outcome.h"
#include "app/sim/script.h"

namespace hs::shell {
namespace {

TEST(Recorder, WhatItWritesParsesBackFrameForFrame) {
  std::string text;
  Recorder rec([&text](std::string_view l) { text.append(l); return true; });
  KeyValueStore store;
  store.SetInt("level", 3);
  store.SetFloat("Money", 12.5f);
  rec.Begin("test", 18446744073709551615ull, store);
  rec.Screen(540, 960);
  const float dts[] = {0.016666668f, 0.0171f, 0.25f, 0.0f, 1.5f};
  rec.Frame(dts[0]);
  rec.PointerDown({270.5f, 855.25f});
  rec.PointerMove({271, 850});
  rec.PointerMove({272, 845});  // only the frame's last move is kept
  rec.Frame(dts[1]);
  rec.PointerUp({272, 845});
  rec.PointerMove({10, 10});  // a hover: the game never reads it
  rec.KeyDown(Key::N);
  rec.Frame(dts[2]);
  rec.KeyUp(Key::N);
  rec.Restart();
  rec.Frame(dts[3]);
  rec.Frame(dts[4]);
  rec.End(R"({"wave":2,"kills":7})");

  auto parsed = sim::ParseScript(text, "rec");
  ASSERT_TRUE(std::holds_alternative<std::vector<sim::ScriptAction>>(parsed)) << std::get<sim::ScriptError>(parsed).message;
  auto actions = std::get<std::vector<sim::ScriptAction>>(std::move(parsed));
  auto setup = sim::TakeReplaySetup(actions, "rec");
  ASSERT_TRUE(std::holds_alternative<sim::ReplaySetup>(setup)) << std::get<sim::ScriptError>(setup).message;
  const sim::ReplaySetup& s = std::get<sim::ReplaySetup>(setup);
  EXPECT_EQ(*s.seed, 18446744073709551615ull);
  ASSERT_EQ(s.save->size(), 2u);
  EXPECT_EQ(std::get<int>(s.save->at("level")), 3);
  EXPECT_EQ(std::get<float>(s.save->at("Money")), 12.5f);
  ASSERT_EQ(s.frameTimes.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(s.frameTimes[i], dts[i]) << i;  // bit for bit
  EXPECT_TRUE(sim::CompareOutcomes(R"({"wave":2,"kills":7})", s.outcome).empty()) << s.outcome;
  EXPECT_FALSE(sim::CompareOutcomes(R"({"wave":2,"kills":7})", R"({"wave":2,"kills":6})").empty());

  using K = sim::ScriptAction::Kind;
  struct Want {
    K kind;
    int64_t frame;
  };
  const Want want[] = {{K::Screen, 1}, {K::PointerDown, 2}, {K::PointerMove, 2}, {K::PointerUp, 3},
                       {K::KeyDown, 3}, {K::KeyUp, 4},       {K::Restart, 4},     {K::Quit, 6}};
  ASSERT_EQ(actions.size(), std::size(want));
  for (size_t i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(actions[i].kind, want[i].kind) << i;
    EXPECT_EQ(actions[i].frame, want[i].frame) << i;
  }
  EXPECT_EQ(actions[1].point.x, 270.5f);
  EXPECT_EQ(actions[2].point.y, 845.0f);
}

TEST(Recorder, AFailingSinkOrAFullOneStopsTheRecording) {
  Recorder failing([](std::string_view) { return false; });
  failing.Begin("t", 1, KeyValueStore());
  EXPECT_TRUE(failing.stopped());
  std::string text;
  Recorder small([&text](std::string_view l) { text.append(l); return true; }, 400);
  small.Begin("t", 1, KeyValueStore());
  for (int i = 0; i < 1000; ++i) small.Frame(0.016f);
  EXPECT_TRUE(small.stopped());
  EXPECT_LE(text.size(), 400u);
}

TEST(Mixer, EffectsAndMusicSwitchApart) {
  auto inner = std::make_unique<NullAudioBackend>();
  NullAudioBackend* device = inner.get();
  Mixer mixer(std::move(inner));
  auto clip = std::make_shared<const AudioClip>("c", 22050, std::vector<float>(22050, 0.1f));
  const VoiceId music = mixer.PlayMusic(clip, 0.2f);
  mixer.Play(clip, 1, 1, false);
  EXPECT_EQ(device->activeVoices(), 2u);
  mixer.SetEffectsOn(false);
  EXPECT_EQ(device->activeVoices(), 1u);  // the effect stopped, the music plays on
  EXPECT_TRUE(mixer.IsPlaying(music));
  EXPECT_TRUE(mixer.Play(clip, 1, 1, false).IsNull());  // no new effect starts
  mixer.SetMusicOn(false);
  EXPECT_EQ(device->activeVoices(), 0u);
  EXPECT_TRUE(mixer.PlayMusic(clip, 0.2f).IsNull());
  EXPECT_EQ(mixer.liveVoices(), 0u);
  mixer.SetEffectsOn(true);
  EXPECT_FALSE(mixer.Play(clip, 1, 1, false).IsNull());
}

TEST(Settings, OwnKeysAndDamagedValuesReadAsOn) {
  KeyValueStore store;
  EXPECT_EQ(Settings::Load(store), (Settings{true, true}));
  Settings{false, true}.Save(store);
  EXPECT_EQ(store.GetInt("settings.sound", -1), 0);
  EXPECT_EQ(Settings::Load(store), (Settings{false, true}));
  store.SetInt("settings.sound", 7);  // an edited save
  store.SetFloat("settings.music", 0.0f);  // a float where an int belongs
  EXPECT_EQ(Settings::Load(store), (Settings{true, true}));
  for (const std::string& k : store.Keys()) EXPECT_EQ(k.rfind("settings.", 0), 0u) << k;
}

}  // namespace
}  // namespace hs::shell
