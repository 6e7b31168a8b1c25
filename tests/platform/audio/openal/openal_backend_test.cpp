// The OpenAL back end's voices: a one-shot never stops an earlier one. The pool grows past its first
// sources while every voice sounds, and once the device gives no more the newest sound is dropped.
// Runs on OpenAL Soft's null output (it mixes in real time, without a sound card); skipped where no
// such device opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/openal/openal_backend.h"

namespace hs {
namespace {

// A clip that outlasts the test many times over, so every voice started still sounds at the end.
AudioClipRef LongClip() {
  return std::make_shared<AudioClip>("long", 22050, std::vector<float>(22050 * 20, 0.1f));
}

std::unique_ptr<OpenALAudioBackend> OpenNullDevice() {
  setenv("ALSOFT_DRIVERS", "null", 1);
  std::string error;
  return OpenALAudioBackend::Open(error);
}

TEST(OpenALVoices, AOneShotNeverStopsAnEarlierOne) {
  std::unique_ptr<OpenALAudioBackend> audio = OpenNullDevice();
  if (!audio) GTEST_SKIP() << "no OpenAL Soft null device here";
  ASSERT_EQ(audio->sourceCount(), OpenALAudioBackend::kInitialSources);
  const AudioClipRef clip = LongClip();
  const VoiceId looping = audio->Play(clip, 1, 1, true);
  ASSERT_FALSE(looping.IsNull());
  std::vector<VoiceId> voices;
  for (int i = 0; i < 3 * OpenALAudioBackend::kInitialSources; ++i) {
    voices.push_back(audio->Play(clip, 1, 0.5f, false));
    ASSERT_FALSE(voices.back().IsNull()) << "play " << i;
  }
  audio->Update(1.0f / 60);
  EXPECT_TRUE(audio->IsPlaying(looping));
  for (size_t i = 0; i < voices.size(); ++i) EXPECT_TRUE(audio->IsPlaying(voices[i])) << "voice " << i;
  EXPECT_EQ(audio->sourceCount(), 1 + 3 * OpenALAudioBackend::kInitialSources);
  EXPECT_EQ(audio->droppedCount(), 0u);
}

TEST(OpenALVoices, AtTheDevicesLimitTheNewestIsDroppedQuietly) {
  std::unique_ptr<OpenALAudioBackend> audio = OpenNullDevice();
  if (!audio) GTEST_SKIP() << "no OpenAL Soft null device here";
  const AudioClipRef clip = LongClip();
  std::vector<VoiceId> voices;
  for (int i = 0; i < OpenALAudioBackend::kMaxSources + 20; ++i) {
    const VoiceId v = audio->Play(clip, 1, 0.2f, false);
    if (!v.IsNull()) voices.push_back(v);
  }
  const int sources = audio->sourceCount();
  EXPECT_LE(sources, OpenALAudioBackend::kMaxSources);
  EXPECT_EQ(static_cast<int>(voices.size()), sources);
  EXPECT_EQ(audio->droppedCount(), static_cast<uint64_t>(OpenALAudioBackend::kMaxSources + 20 - sources));
  for (size_t i = 0; i < voices.size(); ++i) EXPECT_TRUE(audio->IsPlaying(voices[i])) << "voice " << i;
  // A voice that ends frees its source for the next sound.
  audio->Stop(voices.front());
  EXPECT_FALSE(audio->Play(clip, 1, 0.2f, false).IsNull());
}

}  // namespace
}  // namespace hs
