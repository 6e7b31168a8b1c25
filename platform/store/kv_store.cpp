// kv_store.cpp: loading, changing and saving the store.
#include "platform/store/kv_store.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/store/file_io.h"
#include "platform/store/save_format.h"

namespace hs {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "save store: ";

void PrintToStderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

// Bitwise, so that 0 and -0 count as different values (the file shows the sign).
[[nodiscard]] bool SameValue(const StoreValue& a, const StoreValue& b) noexcept {
  if (a.index() != b.index()) return false;
  if (const int* i = std::get_if<int>(&a)) return *i == std::get<int>(b);
  const float fa = std::get<float>(a);
  const float fb = std::get<float>(b);
  return std::memcmp(&fa, &fb, sizeof fa) == 0;
}

}  // namespace

KeyValueStore::KeyValueStore() : onMessage(PrintToStderr) {}

bool KeyValueStore::Open(const fs::path& dir) {
  values_.clear();
  rangeReported_.clear();
  file_.clear();
  persistent_ = false;
  writeFailing_ = false;
  nonFiniteReported_ = false;
  if (dir.empty()) {
    Report("no save directory (give --save-dir, or set HOOPSIEGE_SAVE_DIR, XDG_DATA_HOME or HOME); "
           "progress is kept in memory only");
    return false;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    Report("cannot use save directory " + dir.string() + " (" + ec.message() +
           "); progress is kept in memory only");
    return false;
  }
  file_ = dir / kFileName;
  persistent_ = true;
  // A temporary file means a write was cut short before its rename; the file it was meant to
  // replace is still whole, so the leftover is dropped.
  fs::remove(TempPathFor(file_), ec);
  LoadFile();
  return persistent_;
}

void KeyValueStore::LoadFile() {
  const FileContents contents = ReadWholeFile(file_);
  if (!contents.exists) return;
  std::string problem = contents.problem;
  if (problem.empty()) {
    DecodedStore decoded = DecodeStore(contents.bytes);
    if (decoded.values) {
      values_ = std::move(*decoded.values);
      return;
    }
    problem = std::move(decoded.problem);
  }
  const MovedAside moved = MoveAside(file_, "corrupt");
  if (moved.keptAs.empty()) {
    // Writing now would destroy the only copy of whatever the player had.
    persistent_ = false;
    Report(file_.string() + " is unreadable (" + problem + ") and could not be kept aside (" +
           moved.problem + "); started from defaults and will not write over it");
    return;
  }
  Report(file_.string() + " is unreadable (" + problem + "); kept it as " + moved.keptAs.string() +
         " and started from defaults");
}

bool KeyValueStore::HasKey(std::string_view key) const noexcept { return values_.find(key) != values_.end(); }

int KeyValueStore::GetInt(std::string_view key, int fallback) const noexcept {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const noexcept {
  const auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const int* value = std::get_if<int>(&it->second)) return static_cast<float>(*value);
  return std::get<float>(it->second);
}

int KeyValueStore::GetIntInRange(std::string_view key, int fallback, int lo, int hi) {
  const int value = GetInt(key, fallback);
  if (value >= lo && value <= hi) return value;
  const int read = value < lo ? lo : hi;
  if (rangeReported_.emplace(key).second) {
    // Appended piece by piece: `"\"" + std::string(key)` trips g++ 12's false -Wrestrict at -O2.
    std::string message = std::string("\"").append(key).append("\" holds ");
    message += std::to_string(value) + ", outside " + std::to_string(lo) + " to " + std::to_string(hi) + "; read as " +
               std::to_string(read);
    Report(message);
  }
  return read;
}

std::optional<StoreValue> KeyValueStore::Get(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> KeyValueStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

void KeyValueStore::SetInt(std::string_view key, int value) { Set(key, value); }

void KeyValueStore::SetFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    if (!nonFiniteReported_) {
      nonFiniteReported_ = true;
      Report("refused to store " + std::string(std::isnan(value) ? "NaN" : "an infinity") + " under \"" +
             std::string(key) + "\"; the key keeps its old value");
    }
    return;
  }
  Set(key, value);
}

void KeyValueStore::Set(std::string_view key, StoreValue value) {
  auto it = values_.find(key);
  const bool unchanged = it != values_.end() && SameValue(it->second, value);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), value).first;
  } else {
    it->second = value;
  }
  if (onWrite) onWrite(key, value);
  // Rewriting identical contents would only cost a sync; a pending failed write is retried though.
  if (!unchanged || writeFailing_) Save();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (onDelete) onDelete(key);
  Save();
}

void KeyValueStore::DeleteAll() {
  StoreMap removed = std::move(values_);
  values_.clear();
  if (onDelete) {
    for (const auto& entry : removed) onDelete(entry.first);
  }
  // Written even when already empty: DeleteAll is how a player resets, and the file must agree.
  Save();
}

void KeyValueStore::Save() {
  if (!persistent_) return;
  const std::string problem = WriteFileAtomically(file_, EncodeStore(values_));
  if (problem.empty()) {
    writeFailing_ = false;
    if (afterWrite) afterWrite();
    return;
  }
  // One line per run of failures, not one per set: a full disk would otherwise flood the log.
  if (writeFailing_) return;
  writeFailing_ = true;
  Report("could not save " + file_.string() + " (" + problem +
         "); the last good save is untouched and changes are kept in memory until a save succeeds");
}

void KeyValueStore::Report(const std::string& line) const {
  if (onMessage) onMessage(kPrefix + line);
}

}  // namespace hs
