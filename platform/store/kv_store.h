// kv_store.h: the game's persistent key-value store of ints and floats.
//
// Every change is written to <dir>/save.json at once and crash-safely (see file_io.h), so progress
// survives a crash or a killed browser tab. Problems never stop the game: a corrupt or unreadable
// file is kept aside as save.json.corrupt-<n> and play starts from defaults; a failing write keeps
// the value in memory, leaves the last good file alone and retries on the next change. Each problem
// is told once, in one line, through onMessage. A store that was never opened works in memory only,
// which is what tests of game code want. Needs save_format.h and file_io.h.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/store_value.h"

namespace hs {

class KeyValueStore {
 public:
  static constexpr const char* kFileName = "save.json";

  KeyValueStore();

  // Loads <dir>/save.json, creating the directory if missing. Returns whether changes will be
  // saved; when not, onMessage has already said why and the store runs in memory.
  bool Open(const std::filesystem::path& dir);
  [[nodiscard]] bool IsPersistent() const noexcept { return persistent_; }
  [[nodiscard]] const std::filesystem::path& FilePath() const noexcept { return file_; }

  [[nodiscard]] bool HasKey(std::string_view key) const noexcept;
  // The fallback when the key is missing or holds a float: a float is never silently truncated.
  [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const noexcept;
  // An int key reads as that int converted to float, so a value saved as a whole number still reads
  // back as a number.
  [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0) const noexcept;
  // GetInt read into [lo, hi]: a stored value outside it (an edited or damaged save) reads as the
  // nearer end, and is told once per key through onMessage. The stored value itself is kept.
  [[nodiscard]] int GetIntInRange(std::string_view key, int fallback, int lo, int hi);
  [[nodiscard]] std::optional<StoreValue> Get(std::string_view key) const;
  // All keys in sorted order, for state dumps.
  [[nodiscard]] std::vector<std::string> Keys() const;

  // A key holds one type at a time: setting an int over a float replaces it, and back. Keys are
  // saved as JSON text: bytes that are not valid UTF-8 come back as U+FFFD after a restart.
  void SetInt(std::string_view key, int value);
  // NaN and infinities are refused (the key keeps its old value): JSON cannot hold them and the next
  // start would find the file corrupt.
  void SetFloat(std::string_view key, float value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Every set, whether or not the disk write succeeds (the headless trace records them).
  std::function<void(std::string_view key, const StoreValue& value)> onWrite;
  // Every key removed by DeleteKey or DeleteAll.
  std::function<void(std::string_view key)> onDelete;
  // After each file write that succeeded (the browser front end syncs IDBFS here).
  std::function<void()> afterWrite;
  // One-line reports of problems; defaults to stderr.
  std::function<void(std::string_view line)> onMessage;

 private:
  void Set(std::string_view key, StoreValue value);
  void LoadFile();
  void Save();
  void Report(const std::string& line) const;

  StoreMap values_;
  std::filesystem::path file_;
  bool persistent_ = false;
  bool writeFailing_ = false;        // the file on disk is behind memory
  bool nonFiniteReported_ = false;
  std::set<std::string, std::less<>> rangeReported_;  // keys told to be out of range
};

}  // namespace hs
