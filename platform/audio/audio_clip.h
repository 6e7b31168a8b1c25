// audio_clip.h: a sound in memory: mono samples at a sample rate, with a name.
//
// Clips hold either float samples in [-1, 1] (what the synthesiser makes) or 16-bit integers (what a
// WAV file holds); the OpenAL back end uploads 16-bit data either way. Clips are shared and never
// change once made: sources and back ends keep them by AudioClipRef, and a back end's cache of
// uploaded buffers holds that reference, so a clip it knows cannot be freed and its address reused.
//
// Needs: nothing beyond the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hs {

class AudioClip {
 public:
  enum class Format : uint8_t { Float32, Int16 };

  AudioClip(std::string name, int sampleRate, std::vector<float> samples);
  AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples);

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  [[nodiscard]] int sampleRate() const noexcept { return sampleRate_; }
  [[nodiscard]] Format format() const noexcept { return format_; }
  [[nodiscard]] size_t sampleCount() const noexcept;
  // Seconds.
  [[nodiscard]] float length() const noexcept;

  // Sample i as a float in [-1, 1], whatever the storage.
  [[nodiscard]] float SampleAt(size_t i) const noexcept;
  [[nodiscard]] const std::vector<float>& floatSamples() const noexcept { return floats_; }
  // The samples as 16-bit integers (a copy of the float data, clamped and rounded).
  [[nodiscard]] std::vector<int16_t> ToInt16() const;

 private:
  std::string name_;
  int sampleRate_;
  Format format_;
  std::vector<float> floats_;
  std::vector<int16_t> ints_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace hs
