// web_audio.h: the browser's audio back end, straight on the Web Audio API.
//
// One AudioContext, a master gain node, an AudioBuffer per clip (made on the clip's first play and
// kept, with a reference to the clip, until the back end goes), and per voice an
// AudioBufferSourceNode through its own gain node. Pitch is the source's playback rate (speed and
// frequency together, as the interface asks), volume the voice's gain, the master volume and mute
// the master gain. A voice sounds until its source ends or is stopped. As with the desktop's
// OpenAL back end, at most kMaxVoices sound at once, and a play beyond that is dropped quietly
// rather than cutting a sound off.
//
// Why not emscripten's OpenAL: it is the same nodes under a 30 KB script, for the few calls the
// game makes. Open must run inside a user gesture (the "Tap to play" handler): browsers start
// audio only there.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace hs::web {

class WebAudioBackend final : public AudioBackend {
 public:
  static constexpr int kMaxVoices = 256;

  // The back end, or nullptr with the reason in `error` (no Web Audio in this browser).
  [[nodiscard]] static std::unique_ptr<WebAudioBackend> Open(std::string& error);
  ~WebAudioBackend() override;

  VoiceId Play(const AudioClipRef& clip, float pitch, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void SetVoicePitch(VoiceId voice, float pitch) override;
  void Update(float realDt) override;

 protected:
  void OnMasterChanged() noexcept override;

 private:
  WebAudioBackend() = default;
  // The clip's buffer id in the page, made on first use.
  int BufferFor(const AudioClipRef& clip);

  struct Buffer {
    AudioClipRef clip;  // keeps the clip, so its address cannot be reused by another
    int id = 0;
  };
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  std::vector<VoiceId> sounding_;  // voices started and not yet seen ended
  uint32_t nextVoice_ = 1;
};

}  // namespace hs::web
