// Work split over threads: the only place outside the disk services that
// starts one. Numbered jobs that each learn from the one before (Workers).
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace sw {

// What each thread writes as it goes (its reader, the rows it reads) is
// laid out this far from any other thread's, so that no two threads write
// the same cache line, nor the pair of lines a processor fetches together:
// threads that share one wait for each other on every write.
inline constexpr size_t kThreadApart = 128;

// The threads a program may run beside its own: the processors it may run
// on, less one.
size_t SpareProcessors();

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
