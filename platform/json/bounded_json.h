// bounded_json.h: parses JSON that comes from outside the program (saves, content, scripts, presets)
// only after checking that it is small and shallow enough to handle safely.
//
// nlohmann's DOM is recursive: copying, comparing or printing a value nested 100,000 lists deep
// overflows the stack, and a file of gigabytes would be held whole in memory. So a text is walked
// with the SAX interface, which stops at the first fault, and the value is built from the walk's
// events as they pass: nothing past a limit is ever built. The walk refuses:
//   - a text longer than the caller's byte limit,
//   - nesting deeper than the caller's depth limit,
//   - a number no float can hold (every number the game keeps is a float or an int), and
//   - anything that is not JSON,
// each with one phrase that names where: "cameras[0].position[1]: the number 1e39 is out of range
// for a float". Names and texts quoted in messages are cut (QuoteForMessage), so a 1 MB key cannot
// flood a log line. Needs nlohmann-json (header only) and the standard library.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hs {

struct JsonLimits {
  std::size_t maxBytes = 0;
  int maxDepth = 0;  // objects and lists inside each other; a bare number or text is depth 0
};

// The limits of each kind of file, far above anything the game writes or ships and far below what
// could hurt. Content files are at most 5 levels deep and 11 KB; a save is 2 deep.
inline constexpr JsonLimits kSaveJsonLimits{16u << 20, 8};
inline constexpr JsonLimits kContentJsonLimits{4u << 20, 32};
inline constexpr JsonLimits kScriptLineJsonLimits{64u << 10, 4};

struct BoundedJson {
  nlohmann::json value;  // discarded unless problem is empty
  std::string problem;   // "" when the text passed every check
  [[nodiscard]] bool ok() const noexcept { return problem.empty(); }
};

[[nodiscard]] BoundedJson ParseBoundedJson(std::string_view text, const JsonLimits& limits);

// `text` as a JSON string literal for a one-line message: control characters escaped, bytes that
// are not UTF-8 replaced, and anything past `maxBytes` cut at a character boundary with the full
// length said, e.g. "AAAA…" (1048576 bytes).
[[nodiscard]] std::string QuoteForMessage(std::string_view text, std::size_t maxBytes = 48);

}  // namespace hs
