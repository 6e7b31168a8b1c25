// The save file's text: floats come back exactly, and a file cut short is never half read.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/store/save_format.h"

namespace hs {
namespace {

// A spread of bit patterns over every sign, exponent and mantissa; ShortestFloatText picks fewer
// digits than a full print, and each must still read back through the JSON reader as the same bits.
TEST(SaveFormat, FloatsComeBackBitForBit) {
  StoreMap values;
  constexpr std::uint32_t kStep = 429'497;  // about 10 000 patterns, and each one's neighbour
  for (std::uint64_t bits = 0; bits <= 0xFFFF'FFFFu; bits += kStep) {
    for (const std::uint32_t b : {static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits) ^ 1u}) {
      const float f = std::bit_cast<float>(b);
      if (std::isfinite(f)) values.emplace(std::to_string(b), f);
    }
  }
  const DecodedStore decoded = DecodeStore(EncodeStore(values));
  ASSERT_TRUE(decoded.values) << decoded.problem;
  ASSERT_EQ(decoded.values->size(), values.size());
  int wrong = 0;
  for (const auto& [key, value] : values) {
    const auto it = decoded.values->find(key);
    ASSERT_NE(it, decoded.values->end()) << key;
    const float back = std::get<float>(it->second);
    if (std::bit_cast<std::uint32_t>(back) != std::bit_cast<std::uint32_t>(std::get<float>(value))) {
      if (++wrong <= 5) ADD_FAILURE() << "bits " << key << " came back as " << std::bit_cast<std::uint32_t>(back);
    }
  }
  EXPECT_EQ(wrong, 0);
}

// A crash can only leave a prefix of a save behind (if the file system ignores the temporary file
// and rename). No prefix may pass as a smaller save: it is either refused or reads as the whole.
TEST(SaveFormat, EveryPrefixOfASaveIsRefusedOrWhole) {
  const StoreMap values = {{"level", 12}, {"Money", 72.5f}, {"Damagelevel", 3}, {"FirstAttemp", 1}};
  const std::string text = EncodeStore(values);
  for (std::size_t length = 0; length < text.size(); ++length) {
    const DecodedStore decoded = DecodeStore(std::string_view(text).substr(0, length));
    if (decoded.values) {
      EXPECT_EQ(*decoded.values, values) << "prefix of " << length << " bytes";
    } else {
      EXPECT_FALSE(decoded.problem.empty()) << length;
    }
  }
}

}  // namespace
}  // namespace hs
