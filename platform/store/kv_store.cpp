// kv_store.cpp: loading, changing and saving the store.
#include "platform/store/kv_store.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/json/bounded_json.h"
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

// A moved-from store has no writer, so its destructor writes and says nothing.
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;

KeyValueStore::~KeyValueStore() { (void)Close(); }

bool KeyValueStore::Close() {
  Flush();
  const bool lost = HasUnsavedChanges();
  if (lost) {
    Report("could not save " + file_.string() + " before closing it (" + lastProblem_ +
           "); the changes since the last good save are lost, and that save is untouched");
  }
  writer_.reset();
  lock_.Release();
  persistent_ = false;
  return !lost;
}

bool KeyValueStore::Open(const fs::path& dir) {
  (void)Close();  // it has said what it lost
  values_.clear();
  rangeReported_.clear();
  file_.clear();
  writeFailing_ = false;
  lastProblem_.clear();
  nonFiniteReported_ = false;
  changes_ = submitted_ = saved_ = 0;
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
  std::string lockProblem;
  const DirectoryLock::Result lock = lock_.TryLock(dir, lockProblem);
  if (lock != DirectoryLock::Result::Held) {
    // The save is still read, so the player sees their progress; only the lock's holder writes.
    const std::string loadProblem = LoadFile(/*keepAside=*/false);
    std::string line = lock == DirectoryLock::Result::HeldByAnother
                           ? "another copy of the game is using " + dir.string() + "; this copy plays on without saving"
                           : "cannot lock save directory " + dir.string() + " (" + lockProblem +
                                 "); this copy plays on without saving";
    if (!loadProblem.empty()) line += "; also " + loadProblem;
    Report(line);
    return false;
  }
  persistent_ = true;
  // Temporary files mean writes were cut short before their rename; the file they were meant to
  // replace is still whole, so the leftovers go. Safe now: nobody else can be writing here.
  RemoveLeftoverTempFiles(file_);
  if (const std::string problem = LoadFile(/*keepAside=*/true); !problem.empty()) Report(problem);
  if (persistent_) writer_ = std::make_unique<SaveWriter>(file_, timing_ == WriteTiming::FrameEnd);
  return persistent_;
}

void KeyValueStore::SetWriteTiming(WriteTiming timing) {
  Flush();
  timing_ = timing;
  if (writer_) writer_ = std::make_unique<SaveWriter>(file_, timing == WriteTiming::FrameEnd);
}

std::string KeyValueStore::LoadFile(bool keepAside) {
  const FileContents contents = ReadWholeFile(file_, kSaveJsonLimits.maxBytes);
  if (!contents.exists) return "";
  std::string problem = contents.problem;
  if (problem.empty()) {
    DecodedStore decoded = DecodeStore(contents.bytes);
    if (decoded.values) {
      values_ = std::move(*decoded.values);
      return "";
    }
    problem = std::move(decoded.problem);
  }
  if (!keepAside) return file_.string() + " is unreadable (" + problem + ") and is left as it is";
  const MovedAside moved = MoveAside(file_, "corrupt");
  if (moved.keptAs.empty()) {
    // Writing now would destroy the only copy of whatever the player had.
    persistent_ = false;
    return file_.string() + " is unreadable (" + problem + ") and could not be kept aside (" + moved.problem +
           "); started from defaults and will not write over it";
  }
  return file_.string() + " is unreadable (" + problem + "); kept it as " + moved.keptAs.string() +
         " and started from defaults";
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
  if (!unchanged || writeFailing_) Changed();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (onDelete) onDelete(key);
  Changed();
}

void KeyValueStore::DeleteAll() {
  StoreMap removed = std::move(values_);
  values_.clear();
  if (onDelete) {
    for (const auto& entry : removed) onDelete(entry.first);
  }
  // Written even when already empty: DeleteAll is how a player resets, and the file must agree.
  Changed();
}

void KeyValueStore::Changed() {
  ++changes_;
  if (timing_ != WriteTiming::EverySet) return;
  SubmitPending();
  CollectFinished();
}

void KeyValueStore::EndFrame() {
  if (timing_ != WriteTiming::FrameEnd) return;
  SubmitPending();
  CollectFinished();
}

void KeyValueStore::Flush() {
  SubmitPending();
  WaitForWriter();
  // The state that failed is already submitted, so SubmitPending alone would wait for another change
  // that may never come (a quit right after a win). The fault may have passed (space freed): try now.
  if (writeFailing_ && HasUnsavedChanges()) {
    Submit();
    WaitForWriter();
  }
}

void KeyValueStore::SubmitPending() {
  if (submitted_ == changes_) return;
  Submit();
}

void KeyValueStore::Submit() {
  if (!persistent_ || !writer_) return;
  writer_->Submit(values_, changes_);
  submitted_ = changes_;
}

void KeyValueStore::WaitForWriter() {
  if (writer_) writer_->WaitIdle();
  CollectFinished();
}

void KeyValueStore::CollectFinished() {
  if (!writer_) return;
  writer_->TakeFinished(finished_);
  for (const SaveWriter::Finished& done : finished_) {
    if (done.problem.empty()) {
      writeFailing_ = false;
      if (done.upTo > saved_) saved_ = done.upTo;
      if (afterWrite) afterWrite();
      continue;
    }
    lastProblem_ = done.problem;
    // One line per run of failures, not one per write: a full disk would otherwise flood the log.
    if (writeFailing_) continue;
    writeFailing_ = true;
    Report("could not save " + file_.string() + " (" + done.problem +
           "); the last good save is untouched and changes are kept in memory until a save succeeds");
  }
}

void KeyValueStore::Report(const std::string& line) const {
  if (onMessage) onMessage(kPrefix + line);
}

}  // namespace hs
