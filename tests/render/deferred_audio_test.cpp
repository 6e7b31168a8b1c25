// The front ends' stand-in audio back end: silent until the real one is attached, then a plain relay
// to the real back end, carrying over the mute and volume set before.
#include "app/shell/deferred_audio.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"

namespace hs::shell {
namespace {

AudioClipRef Clip() {
  SynthParams p;
  return Synthesize(p);
}

TEST(DeferredAudio, PlaysNothingBeforeTheTap) {
  DeferredAudioBackend audio;
  EXPECT_TRUE(audio.Play(Clip(), 1, 1, false).IsNull());
  audio.Update(0.1f);  // harmless with nothing behind it
}

TEST(DeferredAudio, RelaysEverythingOnceAttached) {
  DeferredAudioBackend audio;
  auto inner = std::make_unique<NullAudioBackend>();
  NullAudioBackend* device = inner.get();
  audio.Attach(std::move(inner));
  const VoiceId v = audio.Play(Clip(), 1.5f, 0.5f, false);
  ASSERT_FALSE(v.IsNull());
  ASSERT_EQ(device->played().size(), 1u);
  EXPECT_FLOAT_EQ(device->played()[0].pitch, 1.5f);
  EXPECT_TRUE(audio.IsPlaying(v));
  audio.Stop(v);
  EXPECT_FALSE(audio.IsPlaying(v));
}

TEST(DeferredAudio, MuteAndVolumeSetBeforeTheTapCarryOver) {
  DeferredAudioBackend audio;
  audio.SetMuted(true);
  audio.SetMasterVolume(0.25f);
  auto inner = std::make_unique<NullAudioBackend>();
  NullAudioBackend* device = inner.get();
  audio.Attach(std::move(inner));
  EXPECT_TRUE(device->muted());
  EXPECT_FLOAT_EQ(device->masterVolume(), 0.25f);
  audio.SetMuted(false);
  EXPECT_FALSE(device->muted());
}

}  // namespace
}  // namespace hs::shell
