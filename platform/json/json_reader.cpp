/*
 * Turns JSON values into checked C++ values and keeps the first fault as a finished message. A
 * getter looks its field up through Field, hands the value and its joined path to the matching
 * check, and puts a default in place of a missing or refused value. The shared state is error_:
 * Fail writes it once, and from then on the lookups and checks return early. A default given after
 * a fault looks like real data, so results count only once failed() has been tested.
 */
#include "platform/json/json_reader.h"

#include <climits>
#include <cmath>
#include <limits>

#include "platform/json/bounded_json.h"
#include "platform/math/format.h"

namespace hs {

// Integers pass too, converted to double, so those beyond 2^53 may be rounded. JSON text cannot
// spell NaN or infinity, but a value built in code can hold them, hence the finite test.
std::optional<double> JsonFiniteNumber(const nlohmann::json& v) noexcept {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

std::optional<float> ToFiniteFloat(double value) noexcept {
  // Converting a double beyond the float range is undefined behaviour, so the range is checked
  // first. The bound is FLT_MAX plus half a step: everything below it rounds to a finite float (the
  // text written for FLT_MAX, 3.4028235e+38, reads back), everything from it on would be infinite.
  constexpr double kBound = 0x1.ffffffp127;
  if (!(std::fabs(value) < kBound)) return std::nullopt;  // also refuses NaN
  return static_cast<float>(value);
}

// The two steps refuse different things: a text value stops at the first, while 1e39 is a finite
// double and stops at the second.
std::optional<float> JsonFloat(const nlohmann::json& v) noexcept {
  const std::optional<double> d = JsonFiniteNumber(v);
  return d ? ToFiniteFloat(*d) : std::nullopt;
}

std::optional<int64_t> JsonWhole(const nlohmann::json& v) noexcept {
  // True for signed and unsigned storage alike, but not for 3.0, which the parser stores as a
  // float.
  if (!v.is_number_integer()) return std::nullopt;
  if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return std::nullopt;
  return v.get<int64_t>();
}

JsonReader::JsonReader(std::string source, std::string_view text) : file_(std::move(source)) {
  BoundedJson parsed = ParseBoundedJson(text, kContentJsonLimits);
  if (!parsed.ok()) {
    // Even after a failed parse root_ is an object, so a loader can pass root() to the getters
    // without a test of its own; they return defaults because the fault is already recorded.
    root_ = json::object();
    Fail("", parsed.problem);
  } else if (!parsed.value.is_object()) {
    root_ = json::object();
    Fail("", kNotAnObjectAtTheTop);
  } else {
    root_ = std::move(parsed.value);
  }
}

JsonReader::JsonReader(std::string source) : file_(std::move(source)), root_(json::object()) {}

void JsonReader::Fail(std::string_view path, std::string_view rule) {
  // The first fault wins, since later ones may only follow from it. failed() means that error_ is
  // not empty, so a fault needs some text in at least one of its three parts.
  if (failed()) return;
  if (!file_.empty()) error_ = file_ + ": ";
  if (!path.empty()) error_ += std::string(path) + ": ";
  error_ += rule;
}

std::string JsonReader::Join(std::string_view path, std::string_view key) {
  // Fields of the top object get no leading dot: "" and "levels" give "levels", while "levels[2]"
  // and "range" give "levels[2].range".
  if (path.empty()) return std::string(key);
  return std::string(path) + "." + std::string(key);
}

std::string JsonReader::Index(std::string_view path, size_t i) {
  return std::string(path) + "[" + std::to_string(i) + "]";
}

// Returns nullptr both for a fault and for an absent optional field; failed() tells the two apart.
// The pointer leads into the caller's document, so it lasts only as long as that value stays in
// place. A field written as null counts as present: it gets no fallback and goes on to the type
// check.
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
  // When v is null, Field has already recorded why, so nothing is added here.
  if (v && !v->is_object()) {
    Fail(Join(path, key), "must be an object");
    return nullptr;
  }
  return v;
}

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

// Only presence is looked at; the type of the value found is left for the caller to check.
const JsonReader::json* JsonReader::Find(const json& obj, std::string_view path, const char* key) {
  return Field(obj, path, key, false);
}

bool JsonReader::Known(const json& obj, std::string_view path, std::span<const std::string_view> known) {
  if (failed()) return false;
  if (!obj.is_object()) {
    Fail(path, "must be an object");
    return false;
  }
  // Stops at the first field outside the list. It says nothing about listed fields that are
  // absent, so an empty object passes.
  for (const auto& item : obj.items()) {
    bool listed = false;
    for (std::string_view k : known) listed = listed || item.key() == k;
    if (listed) continue;
    std::string list;
    for (std::string_view k : known) list.append(list.empty() ? "" : ", ").append(k);
    Fail(Join(path, item.key()), "unknown field (known: " + list + ")");
    return false;
  }
  return true;
}

// Only words the message; the caller has already found a bound broken. Either bound may be
// missing, and "and" appears only between two.
void JsonReader::FailRange(std::string_view at, const char* kind, std::optional<double> min,
                           std::optional<double> max, const json& found) {
  std::string rule = kind;
  if (min) rule += " >= " + FormatNumber(*min);
  if (min && max) rule += " and";
  if (max) rule += " <= " + FormatNumber(*max);
  // A float goes through the same formatter as the bounds, so the value and its limit are written
  // alike; an integer is dumped digit for digit.
  const std::string shown = found.is_number_float() ? FormatNumber(found.get<double>()) : found.dump();
  Fail(at, rule + " (found " + shown + ")");
}

// ---- values at a path ---------------------------------------------------------------------------

std::optional<double> JsonReader::NumberAt(const json& v, std::string_view at, std::optional<double> min,
                                           std::optional<double> max) {
  if (failed()) return std::nullopt;
  const std::optional<double> d = JsonFiniteNumber(v);
  if (!d) {
    Fail(at, "must be a number");
    return std::nullopt;
  }
  // Both bounds are inclusive: a value equal to min or max passes.
  if ((min && *d < *min) || (max && *d > *max)) {
    FailRange(at, "must be a number", min, max, v);
    return std::nullopt;
  }
  return d;
}

std::optional<float> JsonReader::FloatAt(const json& v, std::string_view at, std::optional<double> min,
                                         std::optional<double> max) {
  if (failed()) return std::nullopt;
  // Tested apart from the float conversion so that each fault gets its own words: a text "must be
  // a number", while 1e39 "is out of range for a float".
  if (!JsonFiniteNumber(v)) {
    Fail(at, "must be a number");
    return std::nullopt;
  }
  const std::optional<float> f = JsonFloat(v);
  if (!f) {
    Fail(at, "is out of range for a float (found " + v.dump() + ")");
    return std::nullopt;
  }
  if ((min && *f < *min) || (max && *f > *max)) {
    FailRange(at, "must be a number", min, max, v);
    return std::nullopt;
  }
  return f;
}

std::optional<int64_t> JsonReader::WholeAt(const json& v, std::string_view at, std::optional<int64_t> min,
                                           std::optional<int64_t> max, int64_t kindMin, int64_t kindMax) {
  if (failed()) return std::nullopt;
  if (!v.is_number_integer()) {
    Fail(at, "must be a whole number");
    return std::nullopt;
  }
  // 2^63 and more arrive unsigned; read as int64 they would wrap and be quoted as negative.
  const bool huge = v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
  // The clamped value only stands in for the comparisons below; the message quotes v itself.
  const int64_t i = huge ? INT64_MAX : v.get<int64_t>();
  // Without a bound of its own a field must still fit what it is read into.
  const int64_t lo = min.value_or(kindMin);
  const int64_t hi = max.value_or(kindMax);
  // The huge flag must be tested as well, because the clamped INT64_MAX would otherwise pass
  // whenever hi is INT64_MAX.
  if (!huge && i >= lo && i <= hi) return i;
  // The rule names the designer's bounds, and the kind's own only where it is the one broken; the
  // number is quoted as written.
  const bool showLo = min.has_value() || i < lo;
  // For an int field without bounds, 3000000000 breaks only the upper limit of the kind, so the
  // message reads "must be a whole number <= 2147483647 (found 3000000000)" and leaves the lower
  // limit out.
  const bool showHi = max.has_value() || huge || i > hi;
  std::string rule = "must be a whole number";
  if (showLo) rule += " >= " + std::to_string(lo);
  if (showLo && showHi) rule += " and";
  if (showHi) rule += " <= " + std::to_string(hi);
  Fail(at, rule + " (found " + v.dump() + ")");
  return std::nullopt;
}

std::optional<int64_t> JsonReader::Int64At(const json& v, std::string_view at, std::optional<int64_t> min,
                                           std::optional<int64_t> max) {
  // With the whole int64 range as the kind's limits, a field without bounds refuses only integers
  // of 2^63 and more.
  return WholeAt(v, at, min, max, INT64_MIN, INT64_MAX);
}

std::optional<bool> JsonReader::BoolAt(const json& v, std::string_view at) {
  if (failed()) return std::nullopt;
  if (!v.is_boolean()) {
    Fail(at, "must be true or false");
    return std::nullopt;
  }
  return v.get<bool>();
}

// The result is the position in names, so reordering that list changes what callers receive. The
// comparison is exact, including case.
std::optional<int> JsonReader::ChoiceAt(const json& v, std::string_view at, std::span<const std::string_view> names) {
  if (failed()) return std::nullopt;
  if (v.is_string()) {
    const std::string& value = v.get_ref<const std::string&>();
    for (size_t i = 0; i < names.size(); ++i)
      if (value == names[i]) return static_cast<int>(i);
  }
  // Reached by an unknown name and by a value that is no text at all; the dumped value shows
  // which, as "slow" comes out in quotes and 3 without.
  std::string rule = "must be one of";
  for (size_t i = 0; i < names.size(); ++i) rule.append(i ? ", \"" : " \"").append(names[i]).append("\"");
  Fail(at, rule + " (found " + v.dump() + ")");
  return std::nullopt;
}

// ---- fields -------------------------------------------------------------------------------------

double JsonReader::Number(const json& obj, std::string_view path, const char* key, std::optional<double> min,
                          std::optional<double> max, std::optional<double> fallback) {
  // Giving a fallback is what makes the field optional. The fallback itself is not held against
  // min and max.
  const json* v = Field(obj, path, key, !fallback.has_value());
  if (!v) return fallback.value_or(min.value_or(0));
  // After a fault the result is min where there is one, so a loader reading straight on still gets
  // a number that respects the lower bound.
  return NumberAt(*v, Join(path, key), min, max).value_or(min.value_or(0));
}

float JsonReader::Float(const json& obj, std::string_view path, const char* key, std::optional<double> min,
                        std::optional<double> max, std::optional<float> fallback) {
  const json* v = Field(obj, path, key, !fallback.has_value());
  if (!v) return fallback.value_or(static_cast<float>(min.value_or(0)));
  return FloatAt(*v, Join(path, key), min, max).value_or(static_cast<float>(min.value_or(0)));
}

int64_t JsonReader::Int64(const json& obj, std::string_view path, const char* key, std::optional<int64_t> min,
                          std::optional<int64_t> max, std::optional<int64_t> fallback) {
  const json* v = Field(obj, path, key, !fallback.has_value());
  if (!v) return fallback.value_or(min.value_or(0));
  return Int64At(*v, Join(path, key), min, max).value_or(min.value_or(0));
}

int JsonReader::Int(const json& obj, std::string_view path, const char* key, std::optional<int> min,
                    std::optional<int> max, std::optional<int> fallback) {
  const json* v = Field(obj, path, key, !fallback.has_value());
  if (!v) return fallback.value_or(min.value_or(0));
  // Where the caller gives no bound the limits of int apply, and the caller's own bounds are ints,
  // so the cast below cannot lose anything.
  const std::optional<int64_t> i = WholeAt(*v, Join(path, key), min, max, std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max());
  return i ? static_cast<int>(*i) : min.value_or(0);
}

bool JsonReader::Bool(const json& obj, std::string_view path, const char* key, std::optional<bool> fallback) {
  const json* v = Field(obj, path, key, !fallback.has_value());
  if (!v) return fallback.value_or(false);
  return BoolAt(*v, Join(path, key)).value_or(false);
}

std::string JsonReader::String(const json& obj, std::string_view path, const char* key,
                               std::optional<std::string> fallback) {
  const json* v = Field(obj, path, key, !fallback.has_value());
  if (!v) return fallback.value_or("");
  if (!v->is_string()) {
    Fail(Join(path, key), "must be a text");
    // The fallback is for an absent field only; a value of the wrong type reads as an empty text,
    // with the fault recorded.
    return {};
  }
  return v->get<std::string>();
}

std::vector<float> JsonReader::Floats(const json& obj, std::string_view path, const char* key, size_t exactSize) {
  const json* v = Field(obj, path, key, true);
  // Sized before any check, so the result has exactSize entries even after a fault and callers can
  // index it without testing its length.
  std::vector<float> out(exactSize, 0.0f);
  if (!v) return out;
  if (!v->is_array() || v->size() != exactSize) {
    Fail(Join(path, key), "must be a list of " + std::to_string(exactSize) + " numbers");
    return out;
  }
  for (size_t i = 0; i < exactSize; ++i) {
    const std::optional<float> f = FloatAt((*v)[i], Index(Join(path, key), i));
    // Entries read before the fault keep their values and the rest stay 0.
    if (!f) return out;
    out[i] = *f;
  }
  return out;
}

int JsonReader::Choice(const json& obj, std::string_view path, const char* key,
                       std::initializer_list<std::string_view> names, std::optional<int> fallback) {
  const json* v = Field(obj, path, key, !fallback.has_value());
  if (!v) return fallback.value_or(0);
  // The span only borrows the names, which is enough because ChoiceAt is done with them before
  // this call returns. Unlike the number getters, a refused value reads as the fallback here, and
  // as 0 only when there is none.
  return ChoiceAt(*v, Join(path, key), std::span<const std::string_view>(names.begin(), names.size()))
      .value_or(fallback.value_or(0));
}

}  // namespace hs
