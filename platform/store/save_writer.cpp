// save_writer.cpp: the writer's thread, or its stand-in where there are no threads.
#include "platform/store/save_writer.h"

#include <utility>

#include <pthread.h>
#include <sched.h>

#include "platform/store/file_io.h"
#include "platform/store/save_format.h"

namespace hs {

bool SaveWriter::ThreadsAvailable() noexcept {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return false;
#else
  return true;
#endif
}

SaveWriter::SaveWriter(std::filesystem::path file, bool threaded)
    : file_(std::move(file)), threaded_(threaded && ThreadsAvailable()) {
  if (!threaded_) return;
  thread_ = std::thread([this] { Run(); });
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // A batch thread never preempts the thread that woke it: the frame that hands over a save goes on
  // to its end, and the writer runs beside it or after it. Without this the writer, woken on the
  // frame's own core, could run its encoding inside the frame. Best effort: a refusal changes nothing.
  sched_param param{};
  (void)pthread_setschedparam(thread_.native_handle(), SCHED_BATCH, &param);
#endif
}

SaveWriter::~SaveWriter() {
  if (!threaded_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SaveWriter::Submit(StoreMap values, std::uint64_t upTo) {
  if (!threaded_) {
    Write(Job{std::move(values), upTo});
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A job still waiting is older than this one and would be overwritten at once: drop it.
    waiting_.emplace(Job{std::move(values), upTo});
  }
  wake_.notify_one();
}

void SaveWriter::WaitIdle() {
  if (!threaded_) return;
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !waiting_ && !busy_; });
}

void SaveWriter::TakeFinished(std::vector<Finished>& out) {
  out.clear();
  std::lock_guard<std::mutex> lock(mutex_);
  out.swap(finished_);
}

void SaveWriter::Write(const Job& job) {
  std::string problem = WriteFileAtomically(file_, EncodeStore(job.values));
  std::lock_guard<std::mutex> lock(mutex_);
  finished_.push_back(Finished{job.upTo, std::move(problem)});
}

void SaveWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return waiting_.has_value() || stop_; });
    // Stopping still writes the last waiting job: a quit must not lose the final frame's changes.
    if (!waiting_) return;
    Job job = std::move(*waiting_);
    waiting_.reset();
    busy_ = true;
    lock.unlock();
    Write(job);  // takes the lock itself to record the result
    lock.lock();
    busy_ = false;
    if (!waiting_) idle_.notify_all();
  }
}

}  // namespace hs
