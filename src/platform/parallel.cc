#include "platform/parallel.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace sw {

size_t UsefulParts(size_t most) {
  const size_t cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores, 1, std::max<size_t>(most, 1));
}

void RunParts(size_t parts, const std::function<void(size_t)>& work) {
  std::vector<std::exception_ptr> failures(parts);
  auto run = [&](size_t part) {
    try {
      work(part);
    } catch (...) {
      failures[part] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(parts);
  for (size_t part = 1; part < parts; ++part) {
    try {
      threads.emplace_back(run, part);
    } catch (const std::system_error&) {
      run(part);  // no thread to spare
    }
  }
  if (parts > 0) run(0);
  for (std::thread& thread : threads) thread.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace sw
