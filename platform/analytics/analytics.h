// analytics.h: the game's analytics sink.
//
// The game reports its progress through five calls (main menu loaded, level started, gameplay
// started, level failed, level completed), and the boot loader polls IsInitialized() before it
// leaves the boot scene. Nothing leaves the machine: each call becomes one JSON line appended to
// <dir>/analytics.jsonl, for example
//   {"seq":4,"event":"level_failed","reason":"Your wall was destroyed"}
// and is handed to onEvent, where the headless trace records it. The sequence number starts at 1 in
// each run. No wall-clock time is written, so the same script gives the same bytes; a caller that
// wants a time sets `clock`, and its value goes into each line as "time" right after "seq".
//
// Readiness stands in for a service that takes a moment to start: IsInitialized() turns true once
// Tick has been given InitDelay() seconds of real time in all (0 means ready at once), and then stays
// true. Calls made before that are recorded like any other; the game relies on no answer from here.
//
// Problems never stop the game: if the file cannot be opened or a write fails, one line says so
// through onMessage (stderr by default) and later events go to onEvent only. Without Open, or with an
// empty directory, events go to onEvent only. A log kept in a folder whose problems another writer
// already tells (the game's save folder, told by the save store) says only what is wrong with its
// own file: see FolderProblems. Needs nlohmann_json (to escape strings).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hs {

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr float kDefaultInitDelay = 0.5f;

  // Who tells the problems of the folder itself: a new file cannot be made in it, or its file system
  // refuses a write (full, read-only, failing). A file of the log's name that is there but cannot be
  // opened (a folder in its place, no right to write it) is the log's own problem, told either way.
  enum class FolderProblems : std::uint8_t {
    Told,         // the log says so itself
    LeftToOwner,  // another writer of the folder, which meets the same problem, says so
  };

  Analytics();
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Appends to <dir>/analytics.jsonl from now on, creating the directory if missing; the file is
  // opened once and kept open. Returns whether lines will be written. An empty `dir` just closes.
  bool Open(const std::filesystem::path& dir, FolderProblems folder = FolderProblems::Told);
  // Flushes and closes the file (also done on destruction); events go to onEvent only afterwards.
  void Close() noexcept;
  [[nodiscard]] bool IsWriting() const noexcept { return file_ != nullptr; }
  [[nodiscard]] const std::filesystem::path& FilePath() const noexcept { return path_; }

  // Negative or NaN delays count as 0. Has no effect once ready: a started service stays started.
  void SetInitDelay(float seconds) noexcept;
  [[nodiscard]] float InitDelay() const noexcept { return delay_; }
  // Called by the engine once per frame with the real (unscaled) frame time.
  void Tick(float realDt) noexcept;
  [[nodiscard]] bool IsInitialized() const noexcept { return ready_; }

  // The game's five calls. Each records one event with the fields shown.
  void MainMenuLoaded();                   // main_menu_loaded {}
  void LevelStarted(int level);            // level_started {"level":N}, N is 1-based
  void GameplayStarted();                  // gameplay_started {}
  // level_failed {"reason":"...","percent":P}; "percent" only when one is given.
  void LevelFailed(std::string_view reason, std::optional<int> percent = std::nullopt);
  void LevelCompleted();                   // level_completed {}

  // How many events this sink has recorded, which is also the last line's "seq".
  [[nodiscard]] std::uint64_t EventCount() const noexcept { return sequence_; }

  // Every event: its name and its fields as one JSON object, e.g. {"level":1} or {}.
  std::function<void(std::string_view name, const std::string& fields)> onEvent;
  // One-line reports of problems; defaults to stderr.
  std::function<void(std::string_view line)> onMessage;
  // Optional time source, in seconds; when set, each written line carries its value as "time".
  std::function<double()> clock;

 private:
  // `fields` is the inside of the fields object: "" or "\"level\":1".
  void Record(std::string_view name, const std::string& fields);
  void Write(const std::string& line);
  void Report(const std::string& line);

  std::FILE* file_ = nullptr;
  FolderProblems folder_ = FolderProblems::Told;
  std::filesystem::path path_;
  std::uint64_t sequence_ = 0;
  float delay_ = kDefaultInitDelay;
  double elapsed_ = 0;  // double, so that 30 frames of 1/60 s add up to a full 0.5 s
  bool ready_ = false;
};

}  // namespace hs
