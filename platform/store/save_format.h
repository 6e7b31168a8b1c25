// save_format.h: the save file's JSON text, both ways.
//
// The file reads {"version":1,"ints":{"level":3},"floats":{"Money":72.5}}. Floats are written with
// the fewest digits that read back as the very same float, so a designer sees 72.5 rather than
// 72.5000000001 and a reload never drifts. Decoding checks the whole shape and says what is wrong
// in one short phrase; it never throws. Needs nlohmann_json (in its no-throw mode).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/store/store_value.h"

namespace hs {

inline constexpr int kSaveFormatVersion = 1;

[[nodiscard]] std::string EncodeStore(const StoreMap& values);

struct DecodedStore {
  std::optional<StoreMap> values;  // empty when the text is not a valid save
  std::string problem;             // what is wrong, e.g. "not valid JSON (error at byte 12)"
};

[[nodiscard]] DecodedStore DecodeStore(std::string_view text);

// The shortest decimal text that reads back as `value` exactly (e.g. "0.1", "72.5", "1e-45").
// Only for finite values.
[[nodiscard]] std::string ShortestFloatText(float value);

}  // namespace hs
