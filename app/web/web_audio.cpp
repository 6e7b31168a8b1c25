// web_audio.cpp: the Web Audio back end; the page's side is in the EM_JS functions below, which
// keep their nodes in Module.hsAudio.
#include "app/web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

// clang-format off
EM_JS(int, hs_wa_open, (), {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context) return 0;
  var ctx = new Context();
  var master = ctx.createGain();
  master.connect(ctx.destination);
  Module.hsAudio = { ctx: ctx, master: master, buffers: [null], voices: new Map() };
  if (ctx.resume) ctx.resume();
  return 1;
});

EM_JS(int, hs_wa_buffer, (const float* samples, int count, int rate), {
  var a = Module.hsAudio;
  var buffer = a.ctx.createBuffer(1, count, rate);
  buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
  a.buffers.push(buffer);
  return a.buffers.length - 1;
});

EM_JS(int, hs_wa_play, (int buffer, int voice, float pitch, float volume, int loop), {
  var a = Module.hsAudio;
  var source = a.ctx.createBufferSource();
  var gain = a.ctx.createGain();
  source.buffer = a.buffers[buffer];
  source.playbackRate.value = pitch;
  source.loop = loop !== 0;
  gain.gain.value = volume;
  source.connect(gain);
  gain.connect(a.master);
  source.onended = function() { a.voices.delete(voice); gain.disconnect(); };
  a.voices.set(voice, { source: source, gain: gain });
  source.start();
  return 1;
});

EM_JS(void, hs_wa_stop, (int voice), {
  var v = Module.hsAudio.voices.get(voice);
  if (!v) return;
  Module.hsAudio.voices.delete(voice);
  v.source.stop();
});

EM_JS(int, hs_wa_sounding, (int voice), { return Module.hsAudio.voices.has(voice) ? 1 : 0; });

EM_JS(void, hs_wa_volume, (int voice, float volume), {
  var v = Module.hsAudio.voices.get(voice);
  if (v) v.gain.gain.value = volume;
});

EM_JS(void, hs_wa_pitch, (int voice, float pitch), {
  var v = Module.hsAudio.voices.get(voice);
  if (v) v.source.playbackRate.value = pitch;
});

EM_JS(void, hs_wa_master, (float gain), { Module.hsAudio.master.gain.value = gain; });

EM_JS(void, hs_wa_close, (), {
  var a = Module.hsAudio;
  if (!a) return;
  a.voices.forEach(function(v) { v.source.stop(); });
  a.voices.clear();
  a.ctx.close();
  Module.hsAudio = null;
});
// clang-format on

namespace hs::web {

std::unique_ptr<WebAudioBackend> WebAudioBackend::Open(std::string& error) {
  if (!hs_wa_open()) {
    error = "this browser has no Web Audio";
    return nullptr;
  }
  return std::unique_ptr<WebAudioBackend>(new WebAudioBackend());
}

WebAudioBackend::~WebAudioBackend() { hs_wa_close(); }

int WebAudioBackend::BufferFor(const AudioClipRef& clip) {
  if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.id;
  std::vector<float> converted;
  const float* samples = clip->floatSamples().data();
  if (clip->format() != AudioClip::Format::Float32) {
    converted.resize(clip->sampleCount());
    for (size_t i = 0; i < converted.size(); ++i) converted[i] = clip->SampleAt(i);
    samples = converted.data();
  }
  const int id = hs_wa_buffer(samples, static_cast<int>(clip->sampleCount()), clip->sampleRate());
  buffers_.emplace(clip.get(), Buffer{clip, id});
  return id;
}

VoiceId WebAudioBackend::Play(const AudioClipRef& clip, float pitch, float volume, bool loop) {
  if (!clip || clip->sampleCount() == 0) return {};
  Update(0);
  if (sounding_.size() >= static_cast<size_t>(kMaxVoices)) return {};  // the newest gives way
  const VoiceId voice{nextVoice_++};
  if (!hs_wa_play(BufferFor(clip), static_cast<int>(voice.value), pitch, volume, loop ? 1 : 0)) return {};
  sounding_.push_back(voice);
  return voice;
}

void WebAudioBackend::Stop(VoiceId voice) {
  if (voice.IsNull()) return;
  hs_wa_stop(static_cast<int>(voice.value));
  sounding_.erase(std::remove(sounding_.begin(), sounding_.end(), voice), sounding_.end());
}

bool WebAudioBackend::IsPlaying(VoiceId voice) const {
  return !voice.IsNull() && hs_wa_sounding(static_cast<int>(voice.value)) != 0;
}

void WebAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  if (!voice.IsNull()) hs_wa_volume(static_cast<int>(voice.value), volume);
}

void WebAudioBackend::SetVoicePitch(VoiceId voice, float pitch) {
  if (!voice.IsNull()) hs_wa_pitch(static_cast<int>(voice.value), pitch);
}

void WebAudioBackend::Update(float /*realDt*/) {
  // The page plays on its own; voices whose sources ended are let go.
  sounding_.erase(std::remove_if(sounding_.begin(), sounding_.end(), [](VoiceId v) { return !hs_wa_sounding(static_cast<int>(v.value)); }),
                  sounding_.end());
}

void WebAudioBackend::OnMasterChanged() noexcept { hs_wa_master(masterGain()); }

}  // namespace hs::web
