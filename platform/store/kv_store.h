// kv_store.h: the game's persistent key-value store of ints and floats.
//
// Changes are written to <dir>/save.json crash-safely (see file_io.h), so progress survives a crash
// or a killed browser tab. Problems never stop the game: a corrupt or unreadable file is kept aside
// as save.json.corrupt-<n> and play starts from defaults; a failing write keeps the value in memory,
// leaves the last good file alone and is tried again at the next change, and at Flush and Close
// even without one. Each problem is told once, in one line, through onMessage. A store that was
// never opened works in memory only, which is what tests of game code want.
//
// One program at a time writes a directory: Open takes its lock (dir_lock.h), and a second copy of
// the game on the same directory reads the save, says so in one line and plays without writing.
//
// When changes reach the disk (SetWriteTiming):
//   - EverySet (the default): each set writes the file before it returns.
//   - FrameEnd (the engine's): sets only change memory; EndFrame, at the end of each frame, hands
//     the values to a writer thread (save_writer.h) as one write for all of that frame's changes, and
//     the frame does not wait for the disk. Without threads (the browser build) EndFrame writes itself.
// Acknowledged: a change is acknowledged once SavedChangeCount() >= the ChangeCount() read just after
// it, which happens on the caller's thread (in the set itself for EverySet, else in EndFrame, Flush
// or Close), right before afterWrite is called. By then the file holding it (or a later state) has
// been synced to disk and renamed into place: a kill or a power cut can no longer lose it. A change
// not yet acknowledged can be lost by a kill, and then the file holds an earlier state whole, never
// a mix.
//
// Flush and Close write everything and wait for the disk, trying again a write that failed before
// even if nothing has changed since (a quit right after a win changes nothing more). When they
// return, every change is acknowledged unless the disk refused that try too; then
// HasUnsavedChanges() is true, and Close (the destructor's too) says in one line that the changes
// since the last good save are lost and returns false, which the programs make their exit status.
// A store that does not write (never opened, or told at Open why not: a held or refused lock, no
// directory) acknowledges nothing and loses nothing: it never promised to write.
// Needs save_format.h, file_io.h, dir_lock.h and save_writer.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/dir_lock.h"
#include "platform/store/save_writer.h"
#include "platform/store/store_value.h"

namespace hs {

class KeyValueStore {
 public:
  static constexpr const char* kFileName = "save.json";

  enum class WriteTiming { EverySet, FrameEnd };

  KeyValueStore();
  KeyValueStore(KeyValueStore&&) noexcept;
  KeyValueStore& operator=(KeyValueStore&&) = delete;
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  // Close, its answer unused: the line it may say is the only word of it.
  ~KeyValueStore();

  // Closes the directory held before, then loads <dir>/save.json, creating the directory if missing,
  // and takes the directory's lock. Returns whether changes will be saved; when not, onMessage has
  // already said why and the store runs in memory.
  bool Open(const std::filesystem::path& dir);
  // Flushes, then lets the directory go; the values stay and later changes are kept in memory only.
  // Returns false when the disk refused the last try, after one line through onMessage saying that
  // the changes since the last good save are lost. Closing a closed store does nothing and gives true.
  [[nodiscard]] bool Close();
  // Flushes, then chooses when later changes reach the disk (see the top of this file).
  void SetWriteTiming(WriteTiming timing);
  [[nodiscard]] WriteTiming writeTiming() const noexcept { return timing_; }
  // FrameEnd timing: hands this frame's changes over as one write and acknowledges finished writes.
  // Never waits for the disk when the writer has a thread. Does nothing in EverySet timing.
  void EndFrame();
  // Writes everything changed so far, retrying a write that failed even with nothing changed since,
  // and waits until it is on disk or has failed again (see HasUnsavedChanges).
  void Flush();
  // Changes that needed a write, counted from Open; and how many of them the file on disk holds.
  [[nodiscard]] std::uint64_t ChangeCount() const noexcept { return changes_; }
  [[nodiscard]] std::uint64_t SavedChangeCount() const noexcept { return saved_; }
  [[nodiscard]] bool IsPersistent() const noexcept { return persistent_; }
  // Changes the open directory's file does not hold yet: pending, or refused by the disk. Always false
  // for a store that does not write (never opened, closed, or refused its directory at Open).
  [[nodiscard]] bool HasUnsavedChanges() const noexcept { return writer_ != nullptr && saved_ < changes_; }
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
  // After each file write that succeeded, on the caller's thread: the changes it held are now
  // acknowledged (the browser front end syncs IDBFS here).
  std::function<void()> afterWrite;
  // One-line reports of problems; defaults to stderr.
  std::function<void(std::string_view line)> onMessage;

 private:
  void Set(std::string_view key, StoreValue value);
  // Loads the file; gives the line that says what was wrong with it, or "". `keepAside` moves a bad
  // file out of the way (only the lock's holder may).
  [[nodiscard]] std::string LoadFile(bool keepAside);
  void Changed();
  void SubmitPending();
  void Submit();
  void WaitForWriter();
  void CollectFinished();
  void Report(const std::string& line) const;

  StoreMap values_;
  std::filesystem::path file_;
  DirectoryLock lock_;
  WriteTiming timing_ = WriteTiming::EverySet;
  std::unique_ptr<SaveWriter> writer_;
  std::vector<SaveWriter::Finished> finished_;  // kept to reuse its room from frame to frame
  std::uint64_t changes_ = 0;
  std::uint64_t submitted_ = 0;
  std::uint64_t saved_ = 0;
  bool persistent_ = false;
  bool writeFailing_ = false;        // the file on disk is behind memory
  std::string lastProblem_;          // why the last write failed, for the line at Close
  bool nonFiniteReported_ = false;
  std::set<std::string, std::less<>> rangeReported_;  // keys told to be out of range
};

}  // namespace hs
