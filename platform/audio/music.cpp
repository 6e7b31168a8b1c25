#include "platform/audio/music.h"

#include <algorithm>
#include <cmath>

namespace hs {

namespace {

constexpr float kPeak = 0.95f;

float Frequency(int midi) noexcept { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

std::string Field(size_t track, size_t note, const char* name) {
  return "tracks[" + std::to_string(track) + "].notes[" + std::to_string(note) + "]." + name;
}

// The instrument made at the note's pitch and length.
SynthParams NoteSound(const MusicParams& music, const SynthParams& instrument, const MusicNote& note) {
  SynthParams p = instrument;
  const float f = Frequency(note.midi);
  const float ratio = f / std::max(instrument.startFrequency, 1.0f);
  p.sampleRate = music.sampleRate;
  p.startFrequency = f;
  p.endFrequency = instrument.endFrequency * ratio;
  if (p.second) {
    p.second->startFrequency *= ratio;
    p.second->endFrequency *= ratio;
  }
  // Nothing may pass the sample rate's limit; a high note of a bright instrument keeps under it.
  const float nyquist = static_cast<float>(music.sampleRate) * 0.5f - 1.0f;
  p.endFrequency = std::min(p.endFrequency, nyquist);
  p.startFrequency = std::min(p.startFrequency, nyquist);
  if (p.second) {
    p.second->startFrequency = std::min(p.second->startFrequency, nyquist);
    p.second->endFrequency = std::min(p.second->endFrequency, nyquist);
  }
  p.duration = std::clamp(note.beats * 60.0f / music.tempo, 0.02f, kMaxSynthDuration);
  p.volume = instrument.volume * std::clamp(note.level, 0.0f, 1.0f);
  return p;
}

}  // namespace

float LoopSeconds(const MusicParams& params) noexcept {
  return static_cast<float>(params.beats) * 60.0f / std::max(params.tempo, 1.0f);
}

std::string CheckMusicParams(const MusicParams& m) {
  if (!(m.tempo >= 30 && m.tempo <= 300)) return "tempo: must be from 30 to 300 beats a minute";
  if (m.beats < 1 || m.beats > 256) return "beats: must be a whole number from 1 to 256";
  if (LoopSeconds(m) > kMaxMusicLoopSeconds) return "beats: the loop must last at most 30 s at its tempo";
  if (!(m.volume >= 0 && m.volume <= 1)) return "volume: must be from 0 to 1";
  if (m.sampleRate != 44100 && m.sampleRate != 22050) return "sampleRate: must be 44100 or 22050";
  if (m.tracks.empty()) return "tracks: needs at least one track";
  for (size_t t = 0; t < m.tracks.size(); ++t) {
    const MusicTrack& track = m.tracks[t];
    if (track.notes.empty()) return "tracks[" + std::to_string(t) + "].notes: needs at least one note";
    for (size_t n = 0; n < track.notes.size(); ++n) {
      const MusicNote& note = track.notes[n];
      if (!(note.beat >= 0 && note.beat < static_cast<float>(m.beats)))
        return Field(t, n, "beat") + ": must be from 0 to below the loop's " + std::to_string(m.beats) + " beats";
      if (note.midi < 12 || note.midi > 120) return Field(t, n, "midi") + ": must be a note from 12 to 120";
      if (!(note.beats > 0 && note.beats * 60.0f / m.tempo <= kMaxSynthDuration))
        return Field(t, n, "beats") + ": must be above 0 and last at most 10 s";
      if (!(note.level >= 0 && note.level <= 1)) return Field(t, n, "level") + ": must be from 0 to 1";
    }
  }
  return {};
}

AudioClipRef RenderMusicLoop(const MusicParams& params) {
  MusicParams m = params;
  m.tempo = std::clamp(std::isfinite(m.tempo) ? m.tempo : 110.0f, 30.0f, 300.0f);
  m.beats = std::clamp(m.beats, 1, 256);
  if (m.sampleRate != 44100) m.sampleRate = 22050;
  const float seconds = std::min(LoopSeconds(m), kMaxMusicLoopSeconds);
  const size_t length = std::max<size_t>(1, static_cast<size_t>(seconds * static_cast<float>(m.sampleRate)));
  std::vector<float> mix(length, 0.0f);
  const float samplesPerBeat = 60.0f / m.tempo * static_cast<float>(m.sampleRate);
  for (const MusicTrack& track : m.tracks) {
    for (const MusicNote& note : track.notes) {
      const AudioClipRef sound = Synthesize(NoteSound(m, track.instrument, note));
      const size_t start = static_cast<size_t>(std::max(0.0f, note.beat) * samplesPerBeat) % length;
      for (size_t i = 0; i < sound->sampleCount(); ++i) mix[(start + i) % length] += sound->SampleAt(i);
    }
  }
  float peak = 0;
  for (float s : mix) peak = std::max(peak, std::fabs(s));
  if (peak > kPeak)
    for (float& s : mix) s *= kPeak / peak;
  return std::make_shared<const AudioClip>(m.name.empty() ? "music" : m.name, m.sampleRate, std::move(mix));
}

}  // namespace hs
