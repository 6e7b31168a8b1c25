// json_syntax.h: where a text stops being JSON, for the one-line messages about bad files.
//
// nlohmann's no-throw parse only says "discarded"; a designer fixing a content file or a player
// looking at a damaged save wants the byte. Its SAX interface reports the error position without
// throwing; every other event is accepted and dropped. Needs nlohmann-json (header only).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hs {

namespace json_syntax_detail {

struct ErrorFinder final : nlohmann::json::json_sax_t {
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception&) override {
    errorAt = position;
    return false;
  }
  std::size_t errorAt = 0;
};

}  // namespace json_syntax_detail

// "not valid JSON (error at byte N)" for a text that does not parse.
[[nodiscard]] inline std::string JsonSyntaxProblem(std::string_view text) {
  json_syntax_detail::ErrorFinder finder;
  (void)nlohmann::json::sax_parse(text, &finder);
  return "not valid JSON (error at byte " + std::to_string(finder.errorAt) + ")";
}

}  // namespace hs
