// Work split over threads: the only place outside the disk services that
// starts one. Two shapes: the same number of parts again and again
// (PartRunner), and numbered jobs that each learn from the one before
// (Workers).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace sw {

// What each thread writes as it goes (its reader, the rows it reads) is
// laid out this far from any other thread's, so that no two threads write
// the same cache line, nor the pair of lines a processor fetches together:
// threads that share one wait for each other on every write.
inline constexpr size_t kThreadApart = 128;

// How many parts a task is worth splitting into on this machine: the
// processors it may run on, at most `most`, at least 1.
size_t UsefulParts(size_t most);

// The threads a program may run beside its own: the processors it may run
// on, less one.
size_t SpareProcessors();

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

// Numbered jobs run side by side on a few threads of their own, for work
// that comes in parts (the parts of a long table, read at once). A job is
// two steps: its first step runs only after the first step of the job
// before it has returned (what a job learns from the one before it, such
// as where its part starts), the rest of it beside the other jobs. Jobs
// start in the order of their numbers, never more than `ahead` past the
// one the caller waits for, so that what they make is not held long before
// it is used. A job no thread has taken when the caller waits for it runs
// on the caller's thread, as every job does when no thread can be had.
// Each step is told its job's number and the slot of the thread that runs
// it (0 to `threads`, the caller's being `threads`), for what a thread
// keeps from one job to the next.
class Workers {
 public:
  using Job = std::function<void(size_t job, size_t slot)>;
  // Jobs 0 to count - 1 on up to `threads` threads.
  Workers(size_t count, size_t threads, size_t ahead, Job first, Job rest);
  // Lets the jobs running end and starts no more.
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // Returns once job `job` has run; what it threw is thrown here.
  void Wait(size_t job);

 private:
  struct State;
  std::unique_ptr<State> state_;
};


}  // namespace sw
