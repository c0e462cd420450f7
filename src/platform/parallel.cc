#include "platform/parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace sw {

size_t UsefulParts(size_t most) {
  const size_t cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores, 1, std::max<size_t>(most, 1));
}

struct PartRunner::Thread {
  std::thread thread;
};

PartRunner::PartRunner(size_t parts) : parts_(std::max<size_t>(parts, 1)), failures_(parts_) {
  for (size_t part = 1; part < parts_; ++part) {
    try {
      auto thread = std::make_unique<Thread>();
      thread->thread = std::thread([this, part] { Serve(part); });
      threads_.push_back(std::move(thread));
    } catch (const std::system_error&) {
      break;  // the calling thread runs the rest
    }
  }
}

PartRunner::~PartRunner() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  start_.notify_all();
  for (auto& thread : threads_) thread->thread.join();
}

void PartRunner::Serve(size_t part) {
  unsigned long seen = 0;
  while (true) {
    const std::function<void(size_t)>* work = nullptr;
    {
      std::unique_lock<std::mutex> hold(mutex_);
      start_.wait(hold, [&] { return stop_ || round_ != seen; });
      if (stop_) return;
      seen = round_;
      work = work_;
    }
    try {
      (*work)(part);
    } catch (...) {
      failures_[part] = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> hold(mutex_);
      --running_;
    }
    done_.notify_one();
  }
}

void PartRunner::Run(const std::function<void(size_t)>& work) {
  std::fill(failures_.begin(), failures_.end(), nullptr);
  {
    std::lock_guard<std::mutex> hold(mutex_);
    work_ = &work;
    running_ = threads_.size();
    ++round_;
  }
  start_.notify_all();
  // Part 0 here, and the parts no thread was started for.
  for (size_t part = 0; part < parts_; part = part == 0 ? threads_.size() + 1 : part + 1) {
    try {
      work(part);
    } catch (...) {
      failures_[part] = std::current_exception();
    }
  }
  {
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [&] { return running_ == 0; });
  }
  for (const std::exception_ptr& failure : failures_)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace sw
