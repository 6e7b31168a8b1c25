// random.h: the engine's seedable random source.
//
// PCG32 with our own mappings to ints and floats, so that the same seed gives the same draws on
// every platform and standard library (std::uniform_*_distribution differ between libstdc++ and the
// browser build's libc++). Replays and scenario tests rely on that.
#pragma once

#include <cstdint>

namespace hs {

class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) noexcept { Seed(seed); }

  void Seed(uint64_t seed) noexcept {
    state_ = 0;
    (void)Next();
    state_ += seed;
    (void)Next();
  }

  // Uniform integer in [minInclusive, maxExclusive); gives minInclusive when the range is empty.
  [[nodiscard]] int Range(int minInclusive, int maxExclusive) noexcept {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling removes the modulo bias.
    const uint32_t limit = static_cast<uint32_t>(-span) % span;
    uint32_t r;
    do {
      r = Next();
    } while (r < limit);
    return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
  }

  // Uniform float in [minInclusive, maxInclusive]: both bounds can come up.
  [[nodiscard]] float Range(float minInclusive, float maxInclusive) noexcept {
    return minInclusive + (maxInclusive - minInclusive) * Value();
  }

  // Uniform float in [0, 1], both ends included.
  [[nodiscard]] float Value() noexcept {
    return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1u);
  }

  [[nodiscard]] uint32_t Next() noexcept {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + kIncrement;
    const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const uint32_t rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

 private:
  static constexpr uint64_t kIncrement = 1442695040888963407ULL;
  uint64_t state_ = 0;
};

}  // namespace hs
