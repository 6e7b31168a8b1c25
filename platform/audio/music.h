// music.h: a short music loop, played by the synthesiser that makes the sound effects.
//
// A loop is a few tracks of notes over a fixed number of beats at a tempo. Each track has an
// instrument, which is an effect's parameters (synth.h): every note is that sound, made at the
// note's pitch (the instrument's sweep, vibrato and second tone keep their ratios) and lasting the
// note's length. Notes are mixed into one clip whose end joins its start, so it loops without a
// seam: a note that rings past the end carries on at the start. The mix is scaled down when its
// peak would pass 0.95; `volume` is the gain it is played at, under the effects.
//
// Notes are MIDI numbers (69 is A 440 Hz, 60 middle C). Like the effects, the same parameters give
// the same samples everywhere.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth.h"

namespace hs {

struct MusicNote {
  float beat = 0;   // where it starts, in beats from the loop's start
  int midi = 69;    // pitch
  float beats = 1;  // length in beats
  float level = 1;  // 0..1 of the instrument's volume
  bool operator==(const MusicNote&) const = default;
};

struct MusicTrack {
  SynthParams instrument;
  std::vector<MusicNote> notes;
  bool operator==(const MusicTrack&) const = default;
};

struct MusicParams {
  std::string name;
  float tempo = 110;      // beats per minute, 30..300
  int beats = 16;         // loop length
  float volume = 0.25f;   // playback gain, 0..1
  int sampleRate = 22050;  // 44100 or 22050
  std::vector<MusicTrack> tracks;
  bool operator==(const MusicParams&) const = default;
};

inline constexpr float kMaxMusicLoopSeconds = 30.0f;

// Seconds of the whole loop.
[[nodiscard]] float LoopSeconds(const MusicParams& params) noexcept;
// The first fault as "field: what is wrong" (tracks[1].notes[3].midi ...), or empty.
[[nodiscard]] std::string CheckMusicParams(const MusicParams& params);
// The loop as one clip. Parameters the check would refuse are brought into range first.
[[nodiscard]] AudioClipRef RenderMusicLoop(const MusicParams& params);

}  // namespace hs
