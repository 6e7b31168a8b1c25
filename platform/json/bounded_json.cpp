// bounded_json.cpp: a parse that checks as it goes, and short quotes for messages.
#include "platform/json/bounded_json.h"

#include <cmath>
#include <vector>

namespace hs {
namespace {

using json = nlohmann::json;

// Every double below FLT_MAX plus half a step rounds to a finite float; the text written for
// FLT_MAX itself (3.4028235e+38) is just above FLT_MAX as a double and must stay readable.
constexpr double kFloatBound = 0x1.ffffffp127;
// nlohmann's code for a number beyond every double ("number overflow").
constexpr int kNumberOverflow = 406;

[[nodiscard]] bool IsPlainName(std::string_view key) noexcept {
  if (key.empty()) return false;
  for (const char c : key) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return false;
  }
  return true;
}

// Walks the text's events, keeping only the path to the current value, and builds the value from
// them as nlohmann's own parse does (its DOM builder, fed the same events): one pass over the text
// rather than a check and then a parse. Stops at the first fault.
class CheckedBuilder final : public json::json_sax_t {
 public:
  CheckedBuilder(int maxDepth, json& root) : maxDepth_(maxDepth), dom_(root, /*allow_exceptions=*/false) {}

  bool null() override { return Scalar() && dom_.null(); }
  bool boolean(bool value) override { return Scalar() && dom_.boolean(value); }
  bool number_integer(number_integer_t value) override { return Scalar() && dom_.number_integer(value); }
  bool number_unsigned(number_unsigned_t value) override { return Scalar() && dom_.number_unsigned(value); }
  bool number_float(number_float_t value, const string_t& text) override {
    if (!(std::fabs(value) < kFloatBound)) {
      return Fail(Where() + "the number " + std::string(text.substr(0, 40)) + " is out of range for a float");
    }
    return Scalar() && dom_.number_float(value, text);
  }
  bool string(string_t& value) override { return Scalar() && dom_.string(value); }
  bool binary(binary_t& value) override { return Scalar() && dom_.binary(value); }
  bool start_object(std::size_t size) override { return Open(false) && dom_.start_object(size); }
  bool key(string_t& key) override {
    Frame& frame = frames_.back();
    frame.key = IsPlainName(key) && key.size() <= 48 ? key : QuoteForMessage(key);
    return dom_.key(key);
  }
  bool end_object() override { return Close() && dom_.end_object(); }
  bool start_array(std::size_t size) override { return Open(true) && dom_.start_array(size); }
  bool end_array() override { return Close() && dom_.end_array(); }
  bool parse_error(std::size_t position, const std::string& token, const json::exception& error) override {
    if (problem_.empty()) {
      problem_ = error.id == kNumberOverflow
                     ? Where() + "the number ending at byte " + std::to_string(position) + " is too large for any float"
                     : "not valid JSON (error at byte " + std::to_string(position) + ")";
    }
    return dom_.parse_error(position, token, error);
  }

  [[nodiscard]] const std::string& problem() const noexcept { return problem_; }

 private:
  struct Frame {
    bool list = false;
    std::size_t index = 0;  // in a list: the values before the current one
    std::string key;        // in an object: the current key, as it would be quoted
  };

  bool Fail(std::string problem) {
    problem_ = std::move(problem);
    return false;
  }
  bool Scalar() {
    Advance();
    return true;
  }
  bool Open(bool list) {
    if (static_cast<int>(frames_.size()) >= maxDepth_) {
      return Fail(Where() + "nested deeper than " + std::to_string(maxDepth_) + " levels");
    }
    frames_.push_back(Frame{list, 0, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    Advance();
    return true;
  }
  void Advance() noexcept {
    if (!frames_.empty() && frames_.back().list) ++frames_.back().index;
  }
  // "cameras[0].position[1]: ", or "" at the top.
  [[nodiscard]] std::string Where() const {
    std::string path;
    for (const Frame& frame : frames_) {
      if (frame.list) {
        // Appended piece by piece: g++ 12 at -O2 gives a false -Wrestrict on "[" + std::string(...).
        path += '[';
        path += std::to_string(frame.index);
        path += ']';
      } else {
        if (!path.empty()) path += '.';
        path += frame.key;
      }
    }
    return path.empty() ? path : path + ": ";
  }

  int maxDepth_;
  std::vector<Frame> frames_;
  std::string problem_;
  nlohmann::detail::json_sax_dom_parser<json> dom_;
};

}  // namespace

BoundedJson ParseBoundedJson(std::string_view text, const JsonLimits& limits) {
  BoundedJson out;
  out.value = json(json::value_t::discarded);
  if (text.size() > limits.maxBytes) {
    out.problem = "larger than " + std::to_string(limits.maxBytes) + " bytes (" + std::to_string(text.size()) +
                  " bytes)";
    return out;
  }
  json value;
  CheckedBuilder builder(limits.maxDepth, value);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) {
    out.problem = builder.problem().empty() ? "not valid JSON" : builder.problem();
    return out;
  }
  out.value = std::move(value);
  return out;
}

std::string QuoteForMessage(std::string_view text, std::size_t maxBytes) {
  std::size_t keep = text.size();
  if (keep > maxBytes) {
    keep = maxBytes;
    // Back up to the first byte of a UTF-8 sequence, so no character is cut in two.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  }
  std::string quoted = json(std::string(text.substr(0, keep))).dump(-1, ' ', false, json::error_handler_t::replace);
  if (keep < text.size()) {
    quoted.insert(quoted.size() - 1, "...");
    quoted += " (" + std::to_string(text.size()) + " bytes)";
  }
  return quoted;
}

}  // namespace hs
