#include "platform/parallel.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace sw {

struct Workers::State {
  size_t count = 0, ahead = 1, callerSlot = 0;
  Job first, rest;
  std::mutex mutex;
  // Each wait has its own signal, given only while someone waits on it: a
  // thread woken for nothing costs the one that wakes it. A job's first
  // step waits on its thread's own, so that only the thread whose turn
  // comes is woken.
  std::condition_variable finished, available;
  std::vector<std::condition_variable> chained;  // by slot
  std::vector<size_t> chainedFor;  // the job each slot's first step waits to start, or kNone
  static constexpr size_t kNone = ~size_t{0};
  size_t next = 0;       // the next job to start
  size_t firstDone = 0;  // the jobs whose first step has returned
  size_t waitedFor = 0;  // the job the caller waits for, or waited for last
  size_t idle = 0;
  bool callerWaiting = false;
  std::vector<char> done;
  std::vector<std::exception_ptr> thrown;
  bool ending = false;
  std::vector<std::thread> threads;

  // Runs job `job` on this thread; `hold` holds the mutex before and after.
  void Run(size_t job, size_t slot, std::unique_lock<std::mutex>& hold) {
    if (firstDone != job) {
      chainedFor[slot] = job;
      chained[slot].wait(hold, [&] { return firstDone == job; });
      chainedFor[slot] = kNone;
    }
    hold.unlock();
    std::exception_ptr error;
    try {
      first(job, slot);
    } catch (...) {
      error = std::current_exception();
    }
    hold.lock();
    firstDone = job + 1;
    auto waiting = std::find(chainedFor.begin(), chainedFor.end(), firstDone);
    if (waiting != chainedFor.end()) chained[waiting - chainedFor.begin()].notify_one();
    hold.unlock();
    if (!error) {
      try {
        rest(job, slot);
      } catch (...) {
        error = std::current_exception();
      }
    }
    hold.lock();
    done[job] = 1;
    thrown[job] = error;
    if (callerWaiting && job == waitedFor) finished.notify_one();
  }

  bool MayStart() const { return ending || (next < count && next < waitedFor + ahead); }

  void Serve(size_t slot) {
    std::unique_lock<std::mutex> hold(mutex);
    while (true) {
      if (!MayStart()) {
        ++idle;
        available.wait(hold, [&] { return MayStart(); });
        --idle;
      }
      if (ending) return;
      Run(next++, slot, hold);
    }
  }
};

Workers::Workers(size_t count, size_t threads, size_t ahead, Job first, Job rest) : state_(new State) {
  State& s = *state_;
  s.count = count;
  s.ahead = ahead > 0 ? ahead : 1;
  s.first = std::move(first);
  s.rest = std::move(rest);
  s.callerSlot = threads;
  s.chained = std::vector<std::condition_variable>(threads + 1);
  s.chainedFor.assign(threads + 1, State::kNone);
  s.done.assign(count, 0);
  s.thrown.assign(count, nullptr);
  for (size_t t = 0; t < threads && t < count; ++t) {
    try {
      s.threads.emplace_back([&s, t] { s.Serve(t); });
    } catch (const std::system_error&) {
      break;  // the caller runs what no thread takes
    }
  }
}

Workers::~Workers() {
  State& s = *state_;
  {
    std::lock_guard<std::mutex> hold(s.mutex);
    s.ending = true;
  }
  s.available.notify_all();
  for (std::thread& thread : s.threads) thread.join();
}

void Workers::Wait(size_t job) {
  State& s = *state_;
  std::unique_lock<std::mutex> hold(s.mutex);
  if (job > s.waitedFor) {
    const size_t more = job - s.waitedFor;  // jobs that may start now
    s.waitedFor = job;
    if (s.idle > 0) more == 1 ? s.available.notify_one() : s.available.notify_all();
  }
  while (!s.done[job]) {
    if (s.next <= job) {
      s.Run(s.next++, s.callerSlot, hold);  // no thread has taken it: this one runs it
    } else {
      s.callerWaiting = true;
      s.finished.wait(hold);
      s.callerWaiting = false;
    }
  }
  if (s.thrown[job]) std::rethrow_exception(s.thrown[job]);
}

namespace {

// The processors this program may run on (its affinity), at least 1.
size_t Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int processors = 0;
  if (::sched_getaffinity(0, sizeof set, &set) == 0) processors = CPU_COUNT(&set);
  if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
  return processors > 1 ? static_cast<size_t>(processors) : 1;
}

}  // namespace

size_t SpareProcessors() { return Processors() - 1; }

}  // namespace sw
