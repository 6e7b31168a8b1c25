// audio_clip.cpp: sample storage and conversion.
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace hs {

namespace {
// Sample rates below 1 Hz make no sound; they read as 1 so that lengths stay finite.
int ValidRate(int rate) noexcept { return rate > 0 ? rate : 1; }
}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(ValidRate(sampleRate)), format_(Format::Float32), floats_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(ValidRate(sampleRate)), format_(Format::Int16), ints_(std::move(samples)) {}

size_t AudioClip::sampleCount() const noexcept {
  return format_ == Format::Float32 ? floats_.size() : ints_.size();
}

float AudioClip::length() const noexcept {
  return static_cast<float>(static_cast<double>(sampleCount()) / sampleRate_);
}

float AudioClip::SampleAt(size_t i) const noexcept {
  if (i >= sampleCount()) return 0;
  return format_ == Format::Float32 ? floats_[i] : static_cast<float>(ints_[i]) / 32768.0f;
}

std::vector<int16_t> AudioClip::ToInt16() const {
  if (format_ == Format::Int16) return ints_;
  std::vector<int16_t> out(floats_.size());
  std::transform(floats_.begin(), floats_.end(), out.begin(), [](float s) {
    const float clamped = std::clamp(std::isfinite(s) ? s : 0.0f, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lround(clamped * 32767.0f));
  });
  return out;
}

}  // namespace hs
