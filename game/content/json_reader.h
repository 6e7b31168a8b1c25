// json_reader.h: reads designer JSON with checks, and names the first fault exactly.
//
// Every content file is read through a Reader: each getter takes a field name and a rule, and on the
// first fault records one message naming the file, the field's path and the rule, e.g.
//   content/levels.json: levels[2].range: must be a whole number >= 1 (found -4)
// After the first fault the getters give defaults and record nothing more, so a loader can read
// straight through and test failed() once at the end. Parsing uses nlohmann-json without exceptions.
#pragma once

#include <nlohmann/json.hpp>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hs::game {

// The whole file as text; nothing when it is missing or cannot be read.
[[nodiscard]] std::optional<std::string> ReadContentFile(const std::filesystem::path& path);

class JsonReader {
 public:
  using json = nlohmann::json;

  // Reads and parses a file; a missing or malformed file is the first fault.
  JsonReader(std::string fileLabel, std::string_view text);

  [[nodiscard]] bool failed() const noexcept { return !error_.empty(); }
  [[nodiscard]] const std::string& error() const noexcept { return error_; }
  [[nodiscard]] const json& root() const noexcept { return root_; }
  [[nodiscard]] const std::string& file() const noexcept { return file_; }

  // Records a fault at `path` unless one was recorded already.
  void Fail(std::string_view path, std::string_view rule);
  // Records a message that already names the file and field (from another module's loader).
  void FailWith(std::string message) {
    if (!failed()) error_ = std::move(message);
  }

  // Field getters: `obj` is a JSON object at `path`; `key` its field.
  [[nodiscard]] const json* Object(const json& obj, std::string_view path, const char* key);
  [[nodiscard]] const json* Array(const json& obj, std::string_view path, const char* key, size_t minSize = 0);
  [[nodiscard]] double Number(const json& obj, std::string_view path, const char* key,
                              std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt,
                              std::optional<double> fallback = std::nullopt);
  [[nodiscard]] int Int(const json& obj, std::string_view path, const char* key, std::optional<int> min = std::nullopt,
                        std::optional<int> max = std::nullopt, std::optional<int> fallback = std::nullopt);
  [[nodiscard]] bool Bool(const json& obj, std::string_view path, const char* key,
                          std::optional<bool> fallback = std::nullopt);
  [[nodiscard]] std::string String(const json& obj, std::string_view path, const char* key,
                                   std::optional<std::string> fallback = std::nullopt);
  // [x, y, z]
  [[nodiscard]] std::vector<float> Floats(const json& obj, std::string_view path, const char* key, size_t exactSize);

  // "levels[2]", "levels[2].range"
  [[nodiscard]] static std::string Join(std::string_view path, std::string_view key);
  [[nodiscard]] static std::string Index(std::string_view path, size_t i);

 private:
  [[nodiscard]] const json* Field(const json& obj, std::string_view path, const char* key, bool required);

  std::string file_;
  json root_;
  std::string error_;
};

}  // namespace hs::game
