/*
 * Loads a content file's bytes and gives checked, typed access to the JSON in them, collecting at
 * most one error message. The constructor parses the text and leaves an object as the root even
 * when that fails. The typed getters go through Field, which returns null once an error is
 * recorded, so a caller can read a whole section and ask failed() once. Values returned after a
 * failure are placeholders and must not be used as content.
 */
#include "game/content/json_reader.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/format.h"
#include "platform/json/bounded_json.h"

namespace hs::game {

// Gives nullopt both when the file cannot be opened and when reading breaks off; an empty file is
// an empty text, not a failure. Binary mode keeps the bytes as stored.
std::optional<std::string> ReadContentFile(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.string().c_str(), "rb");
  if (!f) return std::nullopt;
  std::string text;
  char buf[8192];
  size_t n = 0;
  // One byte past the limit is enough for the parse to refuse the file as too large.
  while (text.size() <= kContentJsonLimits.maxBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  // fread returns 0 at the end and on an error alike; only ferror tells them apart, and it has to
  // be asked before the file is closed.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return std::nullopt;
  return text;
}


JsonReader::JsonReader(std::string fileLabel, std::string_view text) : file_(std::move(fileLabel)) {
  BoundedJson parsed = ParseBoundedJson(text, kContentJsonLimits);
  root_ = std::move(parsed.value);
  if (!parsed.ok()) {
    root_ = json::object();
    // The added "is" makes the message read as a sentence after the file name; other problems are
    // passed on unchanged.
    Fail("", parsed.problem.starts_with("not valid JSON") ? "is " + parsed.problem : parsed.problem);
  } else if (!root_.is_object()) {
    root_ = json::object();
    Fail("", "must hold a JSON object at the top");
  }
}

// Keeps the first error only, since later ones may merely follow from it. The result looks like
// "content/field.json: coin.layer: must differ ..."; an empty path, meaning the file as a whole,
// is left out.
void JsonReader::Fail(std::string_view path, std::string_view rule) {
  if (failed()) return;
  error_ = file_ + ": ";
  if (!path.empty()) error_ += std::string(path) + ": ";
  error_ += rule;
}

std::string JsonReader::Join(std::string_view path, std::string_view key) {
  if (path.empty()) return std::string(key);
  return std::string(path) + "." + std::string(key);
}

// Counts from 0, so the second entry of touchLayers is reported as touchLayers[1].
std::string JsonReader::Index(std::string_view path, size_t i) {
  return std::string(path) + "[" + std::to_string(i) + "]";
}

// Null means that an error is recorded or that an optional key is absent. Otherwise the pointer
// leads into `obj` itself and lasts no longer than that does. A list entry that is not an object
// is also caught here, under the entry's own path.
const JsonReader::json* JsonReader::Field(const json& obj, std::string_view path, const char* key, bool required) {
  if (failed()) return nullptr;
  if (!obj.is_object()) {
    Fail(path, "must be an object");
    return nullptr;
  }
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) Fail(Join(path, key), "is missing");
    return nullptr;
  }
  return &*it;
}

const JsonReader::json* JsonReader::Object(const json& obj, std::string_view path, const char* key) {
  const json* v = Field(obj, path, key, true);
  if (v && !v->is_object()) {
    Fail(Join(path, key), "must be an object");
    return nullptr;
  }
  return v;
}

// Checks the list and its length, not its entries; those are left to the caller.
const JsonReader::json* JsonReader::Array(const json& obj, std::string_view path, const char* key, size_t minSize) {
  const json* v = Field(obj, path, key, true);
  if (!v) return nullptr;
  if (!v->is_array()) {
    Fail(Join(path, key), "must be a list");
    return nullptr;
  }
  if (v->size() < minSize) {
    Fail(Join(path, key), "must hold at least " + std::to_string(minSize) + " entries (found " +
                              std::to_string(v->size()) + ")");
    return nullptr;
  }
  return v;
}

// A fallback makes the field optional and is returned without a range check. Both bounds are
// inclusive. A value out of range returns min, or 0 without one.
double JsonReader::Number(const json& obj, std::string_view path, const char* key, std::optional<double> min,
                          std::optional<double> max, std::optional<double> fallback) {
  const json* v = Field(obj, path, key, !fallback.has_value());
  if (!v) return fallback.value_or(min.value_or(0));
  if (!v->is_number() || !std::isfinite(v->get<double>())) {
    Fail(Join(path, key), "must be a number");
    return fallback.value_or(min.value_or(0));
  }
  const double d = v->get<double>();
  if ((min && d < *min) || (max && d > *max)) {
    std::string rule = "must be a number";
    if (min) rule += " >= " + FormatNumber(*min);
    if (min && max) rule += " and";
    if (max) rule += " <= " + FormatNumber(*max);
    Fail(Join(path, key), rule + " (found " + FormatNumber(d) + ")");
    return min.value_or(0);
  }
  return d;
}

// A number written as 3.0 counts as a fraction and is refused.
int JsonReader::Int(const json& obj, std::string_view path, const char* key, std::optional<int> min,
                    std::optional<int> max, std::optional<int> fallback) {
  const json* v = Field(obj, path, key, !fallback.has_value());
  if (!v) return fallback.value_or(min.value_or(0));
  if (!v->is_number_integer()) {
    Fail(Join(path, key), "must be a whole number");
    return fallback.value_or(min.value_or(0));
  }
  // 2^63 and more arrive unsigned; read as int64 they would wrap and be quoted as negative.
  const bool huge = v->is_number_unsigned() && v->get<uint64_t>() > uint64_t{INT64_MAX};
  const int64_t i = huge ? INT64_MAX : v->get<int64_t>();
  // Without a bound of its own a field must still fit the int it is read into.
  const int64_t lo = min.value_or(INT_MIN);
  const int64_t hi = max.value_or(INT_MAX);
  if (huge || i < lo || i > hi) {
    // The rule names the designer's bounds, and the int's own only where it is the one broken.
    const bool showLo = min.has_value() || i < lo;
    // With a minimum of 0 and no maximum, 3000000000 is answered with ">= 0 and <= 2147483647",
    // but -5 with ">= 0" alone.
    const bool showHi = max.has_value() || huge || i > hi;
    std::string rule = "must be a whole number";
    if (showLo) rule += " >= " + std::to_string(lo);
    if (showLo && showHi) rule += " and";
    if (showHi) rule += " <= " + std::to_string(hi);
    // `i` was capped for a huge value, so the number from the file is quoted instead.
    const std::string found = huge ? std::to_string(v->get<uint64_t>()) : std::to_string(i);
    Fail(Join(path, key), rule + " (found " + found + ")");
    return min.value_or(0);
  }
  return static_cast<int>(i);
}

// Accepts only true and false, not 0, 1 or a text. A wrong type returns false even where the
// fallback is true.
bool JsonReader::Bool(const json& obj, std::string_view path, const char* key, std::optional<bool> fallback) {
  const json* v = Field(obj, path, key, !fallback.has_value());
  if (!v) return fallback.value_or(false);
  if (!v->is_boolean()) {
    Fail(Join(path, key), "must be true or false");
    return false;
  }
  return v->get<bool>();
}

// An empty text is valid here; a caller that needs more has to check it, as the upgrade names do.
std::string JsonReader::String(const json& obj, std::string_view path, const char* key,
                               std::optional<std::string> fallback) {
  const json* v = Field(obj, path, key, !fallback.has_value());
  if (!v) return fallback.value_or("");
  if (!v->is_string()) {
    Fail(Join(path, key), "must be a text");
    return {};
  }
  return v->get<std::string>();
}

// The result has exactSize entries even on failure, so it can be indexed at once; entries not read
// stay 0.
std::vector<float> JsonReader::Floats(const json& obj, std::string_view path, const char* key, size_t exactSize) {
  const json* v = Field(obj, path, key, true);
  std::vector<float> out(exactSize, 0.0f);
  if (!v) return out;
  if (!v->is_array() || v->size() != exactSize) {
    Fail(Join(path, key), "must be a list of " + std::to_string(exactSize) + " numbers");
    return out;
  }
  for (size_t i = 0; i < exactSize; ++i) {
    const json& e = (*v)[i];
    if (!e.is_number() || !std::isfinite(e.get<double>())) {
      Fail(Index(Join(path, key), i), "must be a number");
      return out;
    }
    out[i] = e.get<float>();
  }
  return out;
}

}  // namespace hs::game
