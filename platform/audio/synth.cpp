// synth.cpp: checking synthesis parameters and rendering them to samples.
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/format.h"
#include "platform/core/random.h"

namespace hs {

std::string_view ToString(Waveform waveform) noexcept {
  switch (waveform) {
    case Waveform::Sine: return "sine";
    case Waveform::Square: return "square";
    case Waveform::Triangle: return "triangle";
    case Waveform::Saw: return "saw";
    case Waveform::Noise: return "noise";
  }
  return "?";
}

std::string_view ToString(Sweep sweep) noexcept {
  return sweep == Sweep::Linear ? "linear" : "exponential";
}

// ---- the check ----------------------------------------------------------------------------------

namespace {

constexpr double kTwoPi = 6.283185307179586;

bool InRange(float v, float lo, float hi) noexcept { return std::isfinite(v) && v >= lo && v <= hi; }

std::string Range(std::string_view field, float lo, float hi, std::string_view unit = "") {
  std::string s = std::string(field) + ": must be a number from " + FormatNumber(lo) + " to " + FormatNumber(hi);
  if (!unit.empty()) s.append(" ").append(unit);
  return s;
}

std::string CheckFrequency(std::string_view field, float hz, int sampleRate) {
  const float nyquist = static_cast<float>(sampleRate) / 2;
  if (!std::isfinite(hz) || hz <= 0 || hz > nyquist)
    return std::string(field) + ": must be above 0 and at most " + FormatNumber(nyquist) +
           " Hz (half the sample rate)";
  return {};
}

std::string CheckEnvelope(const Envelope& e, float duration) {
  if (!InRange(e.attack, 0, kMaxSynthDuration)) return Range("envelope.attack", 0, kMaxSynthDuration, "s");
  if (!InRange(e.decay, 0, kMaxSynthDuration)) return Range("envelope.decay", 0, kMaxSynthDuration, "s");
  if (!InRange(e.sustain, 0, 1)) return Range("envelope.sustain", 0, 1);
  if (!InRange(e.release, 0, kMaxSynthDuration)) return Range("envelope.release", 0, kMaxSynthDuration, "s");
  const float total = e.attack + e.decay + e.release;
  if (total > duration)
    return "envelope: attack + decay + release (" + FormatNumber(total) + " s) exceed the duration (" +
           FormatNumber(duration) + " s)";
  return {};
}

std::string CheckSecond(const SecondTone& t, const SynthParams& p) {
  if (std::string e = CheckFrequency("second.startFrequency", t.startFrequency, p.sampleRate); !e.empty()) return e;
  if (std::string e = CheckFrequency("second.endFrequency", t.endFrequency, p.sampleRate); !e.empty()) return e;
  if (!std::isfinite(t.delay) || t.delay < 0 || t.delay >= p.duration)
    return "second.delay: must be at least 0 and less than the duration (" + FormatNumber(p.duration) + " s)";
  if (!InRange(t.level, 0, 1)) return Range("second.level", 0, 1);
  return {};
}

}  // namespace

std::string CheckSynthParams(const SynthParams& p) {
  if (p.name.empty()) return "name: must not be empty";
  if (p.sampleRate != 44100 && p.sampleRate != 22050) return "sampleRate: must be 44100 or 22050";
  if (!std::isfinite(p.duty) || p.duty <= 0 || p.duty >= 1) return "duty: must be between 0 and 1 (exclusive)";
  if (std::string e = CheckFrequency("startFrequency", p.startFrequency, p.sampleRate); !e.empty()) return e;
  if (std::string e = CheckFrequency("endFrequency", p.endFrequency, p.sampleRate); !e.empty()) return e;
  if (!std::isfinite(p.duration) || p.duration <= 0 || p.duration > kMaxSynthDuration)
    return "duration: must be above 0 and at most " + FormatNumber(kMaxSynthDuration) + " s";
  if (std::string e = CheckEnvelope(p.envelope, p.duration); !e.empty()) return e;
  if (!InRange(p.volume, 0, 1)) return Range("volume", 0, 1);
  if (!std::isfinite(p.vibratoDepth) || p.vibratoDepth < 0 || p.vibratoDepth >= 1)
    return "vibrato.depth: must be at least 0 and less than 1";
  if (!InRange(p.vibratoRate, 0, 100)) return Range("vibrato.rate", 0, 100, "Hz");
  if (!InRange(p.noiseMix, 0, 1)) return Range("noise.mix", 0, 1);
  if (!InRange(p.noiseLowPass, 0, static_cast<float>(p.sampleRate) / 2))
    return Range("noise.lowPass", 0, static_cast<float>(p.sampleRate) / 2, "Hz");
  if (p.second) return CheckSecond(*p.second, p);
  return {};
}

// ---- rendering ----------------------------------------------------------------------------------

namespace {

float Fit(float v, float lo, float hi, float fallback) noexcept {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// The parameters brought into the ranges that CheckSynthParams demands.
SynthParams Sanitized(SynthParams p) {
  p.sampleRate = p.sampleRate == 22050 ? 22050 : 44100;
  const float nyquist = static_cast<float>(p.sampleRate) / 2;
  p.duty = Fit(p.duty, 0.01f, 0.99f, 0.5f);
  p.startFrequency = Fit(p.startFrequency, 1, nyquist, 440);
  p.endFrequency = Fit(p.endFrequency, 1, nyquist, p.startFrequency);
  p.duration = Fit(p.duration, 0.001f, kMaxSynthDuration, 0.3f);
  p.envelope.attack = Fit(p.envelope.attack, 0, kMaxSynthDuration, 0);
  p.envelope.decay = Fit(p.envelope.decay, 0, kMaxSynthDuration, 0);
  p.envelope.sustain = Fit(p.envelope.sustain, 0, 1, 1);
  p.envelope.release = Fit(p.envelope.release, 0, kMaxSynthDuration, 0);
  p.volume = Fit(p.volume, 0, 1, 0);
  p.vibratoDepth = Fit(p.vibratoDepth, 0, 0.99f, 0);
  p.vibratoRate = Fit(p.vibratoRate, 0, 100, 0);
  p.noiseMix = Fit(p.noiseMix, 0, 1, 0);
  p.noiseLowPass = Fit(p.noiseLowPass, 0, nyquist, 0);
  if (p.second) {
    p.second->startFrequency = Fit(p.second->startFrequency, 1, nyquist, 880);
    p.second->endFrequency = Fit(p.second->endFrequency, 1, nyquist, p.second->startFrequency);
    p.second->delay = Fit(p.second->delay, 0, p.duration * 0.99f, 0);
    p.second->level = Fit(p.second->level, 0, 1, 0);
  }
  return p;
}

// The envelope's level at `t` seconds into a span of `span` seconds; exactly 0 at both ends.
double EnvelopeAt(const Envelope& e, double t, double span) noexcept {
  if (t <= 0 || t >= span) return 0;
  double a = e.attack, d = e.decay, r = e.release;
  if (const double total = a + d + r; total > span) {
    const double shrink = span / total;
    a *= shrink;
    d *= shrink;
    r *= shrink;
  }
  const double s = e.sustain;
  if (t < a) return t / a;
  if (t < a + d) return 1 - (1 - s) * (t - a) / d;
  if (t < span - r) return s;
  return r > 0 ? s * (span - t) / r : 0;
}

double FrequencyAt(double start, double end, Sweep sweep, double u) noexcept {
  return sweep == Sweep::Linear ? start + (end - start) * u : start * std::pow(end / start, u);
}

class Oscillator {
 public:
  Oscillator(Waveform waveform, double duty, Random& random) : waveform_(waveform), duty_(duty), random_(random) {}

  // The next sample of a cycle of `hz` at `rate` samples per second.
  double Next(double hz, double rate) noexcept {
    const double p = phase_;
    phase_ += hz / rate;
    const bool wrapped = phase_ >= 1;
    if (wrapped) phase_ -= std::floor(phase_);
    switch (waveform_) {
      case Waveform::Sine: return std::sin(kTwoPi * p);
      case Waveform::Square: return p < duty_ ? 1.0 : -1.0;
      case Waveform::Triangle: return 1 - 4 * std::abs(p - 0.5);
      case Waveform::Saw: return 2 * p - 1;
      case Waveform::Noise:
        if (wrapped || first_) held_ = 2.0 * random_.Value() - 1.0;
        first_ = false;
        return held_;
    }
    return 0;
  }

 private:
  Waveform waveform_;
  double duty_;
  Random& random_;
  double phase_ = 0;
  double held_ = 0;
  bool first_ = true;
};

class NoiseSource {
 public:
  NoiseSource(double lowPassHz, double rate, Random& random)
      : smoothing_(lowPassHz > 0 ? 1 - std::exp(-kTwoPi * lowPassHz / rate) : 1), random_(random) {}

  double Next() noexcept {
    const double white = 2.0 * random_.Value() - 1.0;
    level_ += smoothing_ * (white - level_);
    return level_;
  }

 private:
  double smoothing_;
  Random& random_;
  double level_ = 0;
};

// Renders one effect sample by sample. The mix is kept in double precision until its peak is known.
class Renderer {
 public:
  explicit Renderer(const SynthParams& p)
      : p_(p),
        rate_(p.sampleRate),
        // One sample per 1/rate seconds, the last one exactly at the (sample-rounded) end.
        count_(static_cast<size_t>(std::max(1L, std::lround(p.duration * rate_))) + 1),
        span_(static_cast<double>(count_ - 1) / rate_),
        toneRandom_(p.seed),
        noiseRandom_(p.seed ^ 0x9e3779b9u),
        secondRandom_(p.seed ^ 0x85ebca6bu),
        tone_(p.waveform, p.duty, toneRandom_),
        noise_(p.noiseLowPass, rate_, noiseRandom_) {
    if (p.second) second_.emplace(p.second->waveform, p.duty, secondRandom_);
  }

  std::vector<float> Run() {
    std::vector<double> mix(count_);
    double peak = 0;
    for (size_t i = 0; i < count_; ++i) {
      mix[i] = Sample(static_cast<double>(i) / rate_);
      peak = std::max(peak, std::abs(mix[i]));
    }
    // Full scale is the limit of the mix; the volume then sets the peak below it.
    const double gain = p_.volume / std::max(1.0, peak);
    std::vector<float> out(count_);
    for (size_t i = 0; i < count_; ++i) out[i] = static_cast<float>(mix[i] * gain);
    return out;
  }

 private:
  double Sample(double t) {
    const double u = t / span_;
    const double vibrato = 1 + p_.vibratoDepth * std::sin(kTwoPi * p_.vibratoRate * t);
    const double hz = FrequencyAt(p_.startFrequency, p_.endFrequency, p_.sweep, u) * vibrato;
    const double body = tone_.Next(hz, rate_) * (1 - p_.noiseMix) + noise_.Next() * p_.noiseMix;
    double v = EnvelopeAt(p_.envelope, t, span_) * body;
    if (second_ && t >= p_.second->delay) {
      const SecondTone& s = *p_.second;
      const double secondHz = FrequencyAt(s.startFrequency, s.endFrequency, p_.sweep, u) * vibrato;
      v += s.level * EnvelopeAt(p_.envelope, t - s.delay, span_ - s.delay) * second_->Next(secondHz, rate_);
    }
    return v;
  }

  const SynthParams& p_;
  double rate_;
  size_t count_;
  double span_;
  Random toneRandom_, noiseRandom_, secondRandom_;
  Oscillator tone_;
  NoiseSource noise_;
  std::optional<Oscillator> second_;
};

}  // namespace

AudioClipRef Synthesize(const SynthParams& params) {
  const SynthParams p = Sanitized(params);
  return std::make_shared<const AudioClip>(p.name, p.sampleRate, Renderer(p).Run());
}

}  // namespace hs
