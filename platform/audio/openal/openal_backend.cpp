// openal_backend.cpp: device, source pool and buffer cache over OpenAL.
#include "platform/audio/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace hs {

namespace {

#ifndef __EMSCRIPTEN__
// ALSA's error handler type (alsa/error.h), declared here so that the build needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

// On a machine with no sound card, OpenAL Soft's ALSA back end makes libasound print eight lines of
// configuration errors, and OpenAL Soft one of its own, before the open fails; the game's notice
// says the same in one line. So both are quietened before the device opens: libasound through its
// error handler, OpenAL Soft through its log level (unless ALSOFT_LOGLEVEL is set, for someone
// looking into their sound). Where a device exists this changes nothing but those messages.
// libasound is loaded only when it is installed, and stays loaded: OpenAL Soft opens the same copy,
// which keeps the handler.
void QuietenAudioLibraries() {
#ifndef __EMSCRIPTEN__
  setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
  if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL)) {
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
  }
#endif
}

}  // namespace

struct OpenALAudioBackend::Impl {
  struct Slot {
    ALuint source = 0;
    VoiceId voice;  // null when idle
  };
  struct Buffer {
    AudioClipRef clip;  // keeps the clip, so its address cannot be reused by another
    ALuint buffer = 0;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<Slot> slots;
  std::unordered_map<const AudioClip*, Buffer> buffers;
  uint32_t nextVoice = 1;
  uint64_t dropped = 0;
  bool poolFull = false;  // the device gave no more sources, or kMaxSources are made

  ~Impl() {
    for (Slot& s : slots) {
      alSourceStop(s.source);
      alDeleteSources(1, &s.source);
    }
    for (auto& [clip, b] : buffers) alDeleteBuffers(1, &b.buffer);
    if (context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }

  [[nodiscard]] bool Sounding(const Slot& s) const {
    if (s.voice.IsNull()) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
  }

  Slot* Find(VoiceId voice) {
    if (voice.IsNull()) return nullptr;
    for (Slot& s : slots)
      if (s.voice == voice) return &s;
    return nullptr;
  }
  const Slot* Find(VoiceId voice) const { return const_cast<Impl*>(this)->Find(voice); }

  // A new source in the pool, set up for flat playback; false at the pool's or the device's limit.
  bool AddSource() {
    if (poolFull || slots.size() >= static_cast<size_t>(kMaxSources)) {
      poolFull = true;
      return false;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
      poolFull = true;  // the platform's limit
      return false;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    slots.push_back({source, {}});
    return true;
  }

  // An idle source, else a new one; nullptr when every source sounds and no more can be had. A
  // sounding voice is never taken over.
  Slot* FreeSlot() {
    for (Slot& s : slots)
      if (!Sounding(s)) return &s;
    return AddSource() ? &slots.back() : nullptr;
  }

  // The clip's buffer, uploaded on first use; 0 when the upload failed.
  ALuint BufferFor(const AudioClipRef& clip) {
    if (auto it = buffers.find(clip.get()); it != buffers.end()) return it->second.buffer;
    const std::vector<int16_t> samples = clip->ToInt16();
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &buffer);
      return 0;
    }
    buffers.emplace(clip.get(), Buffer{clip, buffer});
    return buffer;
  }
};

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(std::string& error) {
  auto impl = std::make_unique<Impl>();
  QuietenAudioLibraries();
  impl->device = alcOpenDevice(nullptr);
  if (!impl->device) {
    error = "no audio device could be opened";
    return nullptr;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    error = "the audio device gave no context";
    return nullptr;
  }
  alDistanceModel(AL_NONE);
  impl->slots.reserve(kInitialSources);
  while (impl->slots.size() < static_cast<size_t>(kInitialSources)) {
    if (!impl->AddSource()) break;
  }
  if (impl->slots.empty()) {
    error = "the audio device gave no sources";
    return nullptr;
  }
  return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(impl)));
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenALAudioBackend::~OpenALAudioBackend() = default;

int OpenALAudioBackend::sourceCount() const noexcept { return static_cast<int>(impl_->slots.size()); }

uint64_t OpenALAudioBackend::droppedCount() const noexcept { return impl_->dropped; }

VoiceId OpenALAudioBackend::Play(const AudioClipRef& clip, float pitch, float volume, bool loop) {
  if (!clip || clip->sampleCount() == 0) return {};
  const ALuint buffer = impl_->BufferFor(clip);
  if (!buffer) return {};
  Impl::Slot* slot = impl_->FreeSlot();
  if (!slot) {
    ++impl_->dropped;  // every voice is busy: the newest sound gives way, quietly
    return {};
  }
  const ALuint s = slot->source;
  alGetError();
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(s, AL_PITCH, pitch);
  alSourcef(s, AL_GAIN, volume);
  alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(s);
  if (alGetError() != AL_NO_ERROR) {
    slot->voice = {};
    return {};
  }
  slot->voice = VoiceId{impl_->nextVoice++};
  return slot->voice;
}

void OpenALAudioBackend::Stop(VoiceId voice) {
  if (Impl::Slot* slot = impl_->Find(voice)) {
    alSourceStop(slot->source);
    slot->voice = {};
  }
}

bool OpenALAudioBackend::IsPlaying(VoiceId voice) const {
  const Impl::Slot* slot = impl_->Find(voice);
  return slot && impl_->Sounding(*slot);
}

void OpenALAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
  if (Impl::Slot* slot = impl_->Find(voice)) alSourcef(slot->source, AL_GAIN, volume);
}

void OpenALAudioBackend::SetVoicePitch(VoiceId voice, float pitch) {
  if (Impl::Slot* slot = impl_->Find(voice)) alSourcef(slot->source, AL_PITCH, pitch);
}

void OpenALAudioBackend::Update(float /*realDt*/) {
  // The device plays on its own; finished voices are let go so their ids read as stopped.
  for (Impl::Slot& s : impl_->slots)
    if (!s.voice.IsNull() && !impl_->Sounding(s)) s.voice = {};
}

void OpenALAudioBackend::OnMasterChanged() noexcept { alListenerf(AL_GAIN, masterGain()); }

std::unique_ptr<AudioBackend> CreateOpenALAudioBackend(const std::function<void(std::string_view)>& message) {
  std::string error;
  if (std::unique_ptr<OpenALAudioBackend> backend = OpenALAudioBackend::Open(error)) return backend;
  const std::string text = "sound is off: " + error;
  if (message)
    message(text);
  else
    std::fprintf(stderr, "hoopsiege: %s\n", text.c_str());
  return std::make_unique<NullAudioBackend>();
}

}  // namespace hs
