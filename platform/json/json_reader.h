// json_reader.h: reads the fields of a JSON document with checks, and names the first fault exactly.
//
// Every loader reads through a JsonReader: the game's content files, the animation controllers, the
// sound effects, the particle presets. Each getter takes a JSON object, that object's path in the
// document, the field's name and the rule, and on the first fault records one message naming the
// source, the field's path and the rule, e.g.
//   content/levels.json: levels[2].range: must be a whole number >= 1 (found -4)
// After the first fault the getters give defaults and record nothing more, so a loader can read
// straight through and test failed() once at the end. The words are the same in every loader:
// "is missing", "must be a number", "must be a whole number", "must be true or false", "must be a
// text", "must be a list", "must be an object", "must be one of ...", "unknown field (known: ...)".
//
// The value checks below the class (a finite number, a float, a whole number) are shared with code
// that walks a document by itself, such as the save file's decoder. Parsing uses nlohmann-json
// without exceptions.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hs {

// `value` as a float, when it rounds to a finite one (FLT_MAX's shortest text included).
[[nodiscard]] std::optional<float> ToFiniteFloat(double value) noexcept;
// A number that is finite.
[[nodiscard]] std::optional<double> JsonFiniteNumber(const nlohmann::json& v) noexcept;
// A number that converts to a finite float (every value that rounds to one, FLT_MAX included).
[[nodiscard]] std::optional<float> JsonFloat(const nlohmann::json& v) noexcept;
// A whole number within int64 (a larger unsigned one is not).
[[nodiscard]] std::optional<int64_t> JsonWhole(const nlohmann::json& v) noexcept;

class JsonReader {
 public:
  using json = nlohmann::json;

  static constexpr std::string_view kNotAnObjectAtTheTop = "must hold a JSON object at the top";

  // Parses `text` within the bounds of content (bounded_json.h: size, depth, float range); text
  // that is not JSON, breaks a bound, or is not an object at the top is the first fault.
  JsonReader(std::string source, std::string_view text);
  // Over values parsed elsewhere (a controller inside a content file): `source` prefixes every
  // message; root() is an empty object.
  explicit JsonReader(std::string source);

  [[nodiscard]] bool failed() const noexcept { return !error_.empty(); }
  [[nodiscard]] const std::string& error() const noexcept { return error_; }
  [[nodiscard]] const json& root() const noexcept { return root_; }
  [[nodiscard]] const std::string& file() const noexcept { return file_; }

  // Records a fault at `path` unless one was recorded already.
  void Fail(std::string_view path, std::string_view rule);
  // Records a message that already names the source and field (from another module's loader).
  void FailWith(std::string message) {
    if (!failed()) error_ = std::move(message);
  }

  // ---- objects and lists -----------------------------------------------------------------------
  // `obj` is a JSON object at `path`; `key` its field. Object and Array need the field.
  [[nodiscard]] const json* Object(const json& obj, std::string_view path, const char* key);
  [[nodiscard]] const json* Array(const json& obj, std::string_view path, const char* key, size_t minSize = 0);
  // The field when it is there, nullptr when it is not (a fault only when `obj` is no object).
  [[nodiscard]] const json* Find(const json& obj, std::string_view path, const char* key);
  // `obj` is an object whose every field is one of `known`: a misspelt field does not pass silently.
  bool Known(const json& obj, std::string_view path, std::initializer_list<std::string_view> known) {
    return Known(obj, path, std::span<const std::string_view>(known.begin(), known.size()));
  }
  bool Known(const json& obj, std::string_view path, std::span<const std::string_view> known);
  // Calls read(element, elementPath) for each element of the list `key` (absent reads as empty
  // unless `required`), stopping at the first fault.
  template <class Read>
  void Each(const json& obj, std::string_view path, const char* key, bool required, Read&& read);

  // ---- values ----------------------------------------------------------------------------------
  // A fallback makes the field optional: it is what an absent field reads as.
  [[nodiscard]] double Number(const json& obj, std::string_view path, const char* key,
                              std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt,
                              std::optional<double> fallback = std::nullopt);
  // A number that is a finite float (and within min..max when given).
  [[nodiscard]] float Float(const json& obj, std::string_view path, const char* key,
                            std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt,
                            std::optional<float> fallback = std::nullopt);
  [[nodiscard]] int Int(const json& obj, std::string_view path, const char* key, std::optional<int> min = std::nullopt,
                        std::optional<int> max = std::nullopt, std::optional<int> fallback = std::nullopt);
  [[nodiscard]] int64_t Int64(const json& obj, std::string_view path, const char* key,
                              std::optional<int64_t> min = std::nullopt, std::optional<int64_t> max = std::nullopt,
                              std::optional<int64_t> fallback = std::nullopt);
  [[nodiscard]] bool Bool(const json& obj, std::string_view path, const char* key,
                          std::optional<bool> fallback = std::nullopt);
  [[nodiscard]] std::string String(const json& obj, std::string_view path, const char* key,
                                   std::optional<std::string> fallback = std::nullopt);
  // [x, y, z]
  [[nodiscard]] std::vector<float> Floats(const json& obj, std::string_view path, const char* key, size_t exactSize);
  // One of `names`, by its index; an absent field reads as `fallback` when one is given.
  [[nodiscard]] int Choice(const json& obj, std::string_view path, const char* key,
                           std::initializer_list<std::string_view> names, std::optional<int> fallback = std::nullopt);

  // ---- values at a path ------------------------------------------------------------------------
  // The same checks on a value already in hand (an element of a list, a field read through a
  // table); `at` is the value's own path. Nothing when the value breaks the rule (the fault is
  // recorded) or a fault was recorded before.
  [[nodiscard]] std::optional<double> NumberAt(const json& v, std::string_view at, std::optional<double> min = std::nullopt,
                                               std::optional<double> max = std::nullopt);
  [[nodiscard]] std::optional<float> FloatAt(const json& v, std::string_view at, std::optional<double> min = std::nullopt,
                                             std::optional<double> max = std::nullopt);
  [[nodiscard]] std::optional<int64_t> Int64At(const json& v, std::string_view at, std::optional<int64_t> min,
                                               std::optional<int64_t> max);
  [[nodiscard]] std::optional<bool> BoolAt(const json& v, std::string_view at);
  [[nodiscard]] std::optional<int> ChoiceAt(const json& v, std::string_view at, std::span<const std::string_view> names);

  // "levels[2]", "levels[2].range"
  [[nodiscard]] static std::string Join(std::string_view path, std::string_view key);
  [[nodiscard]] static std::string Index(std::string_view path, size_t i);

 private:
  [[nodiscard]] const json* Field(const json& obj, std::string_view path, const char* key, bool required);
  // A whole number within min..max, or within kindMin..kindMax where the caller gives no bound.
  [[nodiscard]] std::optional<int64_t> WholeAt(const json& v, std::string_view at, std::optional<int64_t> min,
                                               std::optional<int64_t> max, int64_t kindMin, int64_t kindMax);
  void FailRange(std::string_view at, const char* kind, std::optional<double> min, std::optional<double> max,
                 const json& found);

  std::string file_;
  json root_;
  std::string error_;
};

template <class Read>
void JsonReader::Each(const json& obj, std::string_view path, const char* key, bool required, Read&& read) {
  const json* list = required ? Array(obj, path, key) : Find(obj, path, key);
  if (!list || failed()) return;
  if (!list->is_array()) {
    Fail(Join(path, key), "must be a list");
    return;
  }
  const std::string listPath = Join(path, key);
  for (size_t i = 0; i < list->size() && !failed(); ++i) read((*list)[i], Index(listPath, i));
}

}  // namespace hs
