// Work split over threads: the only place outside the disk services that
// starts one.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sw {

// How many parts a task is worth splitting into on this machine: the
// processors it has, at most `most`, at least 1.
size_t UsefulParts(size_t most);

// Threads kept for work that is split into the same number of parts again
// and again: part 0 runs on the calling thread, each other part on a
// thread of its own, started once. A part no thread could be started for
// runs on the calling thread.
class PartRunner {
 public:
  explicit PartRunner(size_t parts);
  ~PartRunner();
  PartRunner(const PartRunner&) = delete;
  PartRunner& operator=(const PartRunner&) = delete;

  size_t Parts() const { return parts_; }
  // Runs work(0) .. work(Parts() - 1) at once and returns when all are
  // done. The first exception a part throws is thrown again here, after
  // every part has ended.
  void Run(const std::function<void(size_t)>& work);

 private:
  struct Thread;
  void Serve(size_t part);

  size_t parts_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  const std::function<void(size_t)>* work_ = nullptr;
  std::vector<std::exception_ptr> failures_;
  unsigned long round_ = 0;  // the work handed out so far
  size_t running_ = 0;       // the threads' parts of this round not yet done
  bool stop_ = false;
  std::vector<std::unique_ptr<Thread>> threads_;
};

}  // namespace sw
