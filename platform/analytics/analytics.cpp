// analytics.cpp: recording the game's progress events.
#include "platform/analytics/analytics.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

namespace hs {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "analytics: ";

void PrintToStderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

// A JSON string literal. Invalid UTF-8 becomes U+FFFD instead of making the line unreadable.
[[nodiscard]] std::string JsonString(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The shortest text that reads back as the same double; NaN and infinities become null.
[[nodiscard]] std::string JsonNumber(double value) { return nlohmann::json(value).dump(); }

}  // namespace

Analytics::Analytics() : onMessage(PrintToStderr) {}

Analytics::~Analytics() { Close(); }

bool Analytics::Open(const fs::path& dir, FolderProblems folder) {
  Close();
  path_.clear();
  folder_ = folder;
  if (dir.empty()) return false;
  std::error_code ec;
  fs::create_directories(dir, ec);  // a failure shows up as fopen's reason just below
  path_ = dir / kFileName;
  // "a+": every write goes to the end, and the last byte can still be read.
  std::FILE* file = std::fopen(path_.c_str(), "a+b");
  if (file == nullptr) {
    const int error = errno;
    // Nothing of that name there: the folder would not take a new file, which is the folder's problem.
    const bool ownFile = fs::exists(fs::symlink_status(path_, ec));
    if (ownFile || folder_ == FolderProblems::Told)
      Report("cannot open " + path_.string() + " (" + std::strerror(error) + "); events are not written");
    return false;
  }
  file_ = file;
  // A run that was cut short in the middle of a line leaves it unfinished; ending it keeps every line
  // after it readable on its own.
  bool endLine = false;
  if (std::fseek(file_, -1, SEEK_END) == 0) endLine = std::fgetc(file_) != '\n';
  std::fseek(file_, 0, SEEK_END);  // needed between a read and a write on the same stream
  if (endLine) Write("\n");
  return IsWriting();
}

void Analytics::Close() noexcept {
  if (file_ == nullptr) return;
  std::fclose(file_);  // every line was flushed when written, so there is nothing left to lose
  file_ = nullptr;
}

void Analytics::SetInitDelay(float seconds) noexcept {
  if (ready_) return;
  delay_ = seconds > 0 ? seconds : 0;  // also turns NaN into 0
  ready_ = elapsed_ >= delay_;
}

void Analytics::Tick(float realDt) noexcept {
  if (ready_) return;
  if (realDt > 0 && std::isfinite(realDt)) elapsed_ += realDt;
  ready_ = elapsed_ >= delay_;
}

void Analytics::MainMenuLoaded() { Record("main_menu_loaded", ""); }

void Analytics::LevelStarted(int level) { Record("level_started", "\"level\":" + std::to_string(level)); }

void Analytics::GameplayStarted() { Record("gameplay_started", ""); }

void Analytics::LevelFailed(std::string_view reason, std::optional<int> percent) {
  std::string fields = "\"reason\":" + JsonString(reason);
  if (percent) fields += ",\"percent\":" + std::to_string(*percent);
  Record("level_failed", fields);
}

void Analytics::LevelCompleted() { Record("level_completed", ""); }

void Analytics::Record(std::string_view name, const std::string& fields) {
  ++sequence_;
  if (file_ != nullptr) {
    std::string line = "{\"seq\":" + std::to_string(sequence_);
    if (clock) line += ",\"time\":" + JsonNumber(clock());
    line += ",\"event\":";
    line += JsonString(name);
    if (!fields.empty()) {
      line += ',';
      line += fields;
    }
    line += "}\n";
    Write(line);
  }
  if (onEvent) onEvent(name, "{" + fields + "}");
}

void Analytics::Write(const std::string& line) {
  errno = 0;
  const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
  if (ok) return;
  const int error = errno != 0 ? errno : EIO;
  // Stop writing after the first failure: one report, and no stream of half lines. A write to a file
  // that opened fails because of its file system (full, read-only, failing): the folder's problem.
  Close();
  if (folder_ == FolderProblems::Told)
    Report("could not write " + path_.string() + " (" + std::strerror(error) + "); later events are not written");
}

void Analytics::Report(const std::string& line) {
  if (onMessage) onMessage(kPrefix + line);
}

}  // namespace hs
