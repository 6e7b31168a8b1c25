// save_writer.h: takes the save file's disk work off the frame.
//
// The store hands over a copy of its values and the number of the last change they include; the
// writer encodes them and replaces the file (file_io.h: a temporary file of its own, synced, renamed
// over the old one, the folder synced). With a thread, Submit only swaps a pointer-sized slot under a
// mutex and never waits for the disk: if the disk is still busy with an earlier state, a newer
// submission replaces the waiting one, so a slow disk costs skipped intermediate states, never a
// stalled frame. Without threads (the browser build unless it is built for them) Submit writes before
// it returns, once per frame, and that file system is in memory anyway.
//
// Results come back through TakeFinished on the caller's thread, in order: the store reports
// problems and acknowledges writes there, never from the writer's thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/store_value.h"

namespace hs {

class SaveWriter {
 public:
  struct Finished {
    std::uint64_t upTo = 0;  // the last change the write held
    std::string problem;     // "" when the file now holds it
  };

  // `threaded` is ignored (false) where the build has no threads.
  SaveWriter(std::filesystem::path file, bool threaded);
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;
  // Writes what is still waiting, then stops the thread.
  ~SaveWriter();

  [[nodiscard]] static bool ThreadsAvailable() noexcept;
  [[nodiscard]] bool threaded() const noexcept { return threaded_; }

  void Submit(StoreMap values, std::uint64_t upTo);
  // Blocks until nothing is waiting or being written.
  void WaitIdle();
  // Moves the results of writes finished since the last call into `out` (cleared first), oldest first.
  void TakeFinished(std::vector<Finished>& out);

 private:
  struct Job {
    StoreMap values;
    std::uint64_t upTo = 0;
  };
  void Write(const Job& job);
  void Run();

  const std::filesystem::path file_;
  const bool threaded_;
  std::mutex mutex_;
  std::condition_variable wake_;   // the thread: a job is waiting, or stop
  std::condition_variable idle_;   // WaitIdle: the thread has nothing left
  std::optional<Job> waiting_;
  bool busy_ = false;
  bool stop_ = false;
  std::vector<Finished> finished_;
  std::thread thread_;
};

}  // namespace hs
