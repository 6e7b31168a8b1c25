// save_format.cpp: encoding and checking the save file's JSON text.
#include "platform/store/save_format.h"

#include "platform/json/bounded_json.h"
#include "platform/json/json_reader.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

namespace hs {
namespace {

using json = nlohmann::json;

// A key as it would appear in the file, quotes and escapes included: a hand-edited key may hold a
// line break, and the report must stay on one line; a huge key is cut.
[[nodiscard]] std::string QuotedKey(const std::string& key) { return QuoteForMessage(key); }

// A value as it appears in the file, cut to a length that fits a message.
[[nodiscard]] std::string ShortText(const json& value) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() <= 48) return text;
  std::size_t keep = 45;
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;  // whole characters
  text.resize(keep);
  text += "...";
  return text;
}

[[nodiscard]] std::string KeyProblem(const char* section, const std::string& key, const char* what) {
  return std::string(section) + " entry " + QuotedKey(key) + " " + what;
}

// Reads the "ints" section into `out`; returns what is wrong, or "" if nothing is.
[[nodiscard]] std::string ReadInts(const json& ints, StoreMap& out) {
  if (!ints.is_object()) return "\"ints\" is not an object";
  for (const auto& [key, value] : ints.items()) {
    if (!value.is_number_integer()) return KeyProblem("ints", key, "is not a whole number");
    const std::optional<std::int64_t> whole = JsonWhole(value);
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max())
      return KeyProblem("ints", key, "is out of range for an int");
    out.emplace(key, static_cast<int>(*whole));
  }
  return "";
}

[[nodiscard]] std::string ReadFloats(const json& floats, StoreMap& out) {
  if (!floats.is_object()) return "\"floats\" is not an object";
  for (const auto& [key, value] : floats.items()) {
    // A NaN or infinity is written by nlohmann as null, so it arrives here as "not a number".
    if (!value.is_number()) return KeyProblem("floats", key, "is not a number");
    const std::optional<float> f = JsonFloat(value);
    if (!f) return KeyProblem("floats", key, "is out of range for a float");
    if (!out.emplace(key, *f).second) return KeyProblem("floats", key, "is also under \"ints\"");
  }
  return "";
}

[[nodiscard]] std::string CheckTopLevel(const json& doc) {
  if (!doc.is_object()) return "not a JSON object";
  for (const auto& [key, value] : doc.items()) {
    // Unknown fields are refused rather than dropped: the next write would lose them.
    if (key != "version" && key != "ints" && key != "floats") return "unknown field " + QuotedKey(key);
  }
  const auto version = doc.find("version");
  if (version == doc.end()) return "no \"version\" field";
  if (!version->is_number_integer() || version->get<std::int64_t>() != kSaveFormatVersion) {
    return "unsupported version " + ShortText(*version);
  }
  return "";
}

}  // namespace

std::string ShortestFloatText(float value) {
  // std::to_chars for floats is missing from the browser build's libc++, so try 1 to 9 significant
  // digits; 9 always reads back exactly. The check goes through double because that is how the JSON
  // reader brings the number back.
  char text[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (ToFiniteFloat(std::strtod(text, nullptr)) == value) break;
  }
  return text;
}

std::string EncodeStore(const StoreMap& values) {
  json ints = json::object();
  json floats = json::object();
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      ints[key] = *i;
    } else {
      // The double nearest the shortest text prints as that text and converts back to the float.
      floats[key] = std::strtod(ShortestFloatText(std::get<float>(value)).c_str(), nullptr);
    }
  }
  json doc = {{"version", kSaveFormatVersion}, {"ints", std::move(ints)}, {"floats", std::move(floats)}};
  // `replace` keeps dump from throwing on a key that is not valid UTF-8.
  return doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

DecodedStore DecodeStore(std::string_view text) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {std::nullopt, "the file is empty"};
  // Bounded before it is parsed: a save nested 100,000 lists deep must be refused, not crash.
  BoundedJson parsed = ParseBoundedJson(text, kSaveJsonLimits);
  if (!parsed.ok()) return {std::nullopt, std::move(parsed.problem)};
  const json& doc = parsed.value;
  if (std::string problem = CheckTopLevel(doc); !problem.empty()) return {std::nullopt, problem};
  StoreMap values;
  if (const auto ints = doc.find("ints"); ints != doc.end()) {
    if (std::string problem = ReadInts(*ints, values); !problem.empty()) return {std::nullopt, problem};
  }
  if (const auto floats = doc.find("floats"); floats != doc.end()) {
    if (std::string problem = ReadFloats(*floats, values); !problem.empty()) return {std::nullopt, problem};
  }
  return {std::move(values), ""};
}

}  // namespace hs
