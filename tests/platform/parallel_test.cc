#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace sw {
namespace {

// Many short jobs on many threads, as a long table's parts are read: each
// job's first step starts only once the one before it has returned, and
// the caller gets every job, in order, once it has wholly run.
TEST(WorkersTest, FirstStepsRunOneAfterAnotherInTheJobsOrder) {
  for (const size_t threads : {size_t{0}, size_t{1}, size_t{8}}) {
    SCOPED_TRACE(threads);
    constexpr size_t kJobs = 3000;
    std::vector<size_t> firstOrder;
    std::atomic<bool> overlapped{false};
    std::atomic<int> inFirst{0};
    std::vector<char> rested(kJobs, 0);
    Workers workers(
        kJobs, threads, 2 * (threads + 1),
        [&](size_t job, size_t) {
          if (inFirst.fetch_add(1) != 0) overlapped = true;
          firstOrder.push_back(job);
          inFirst.fetch_sub(1);
        },
        [&](size_t job, size_t) { rested[job] = 1; });
    for (size_t job = 0; job < kJobs; ++job) {
      workers.Wait(job);
      ASSERT_TRUE(rested[job]) << job;
    }
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(firstOrder.size(), kJobs);
    for (size_t job = 0; job < kJobs; ++job) ASSERT_EQ(firstOrder[job], job);
  }
}

// What a job throws reaches the caller when it waits for that job; the
// jobs before it are unharmed.
TEST(WorkersTest, WhatAJobThrowsIsThrownWhereItIsWaitedFor) {
  Workers workers(
      100, 4, 10, [](size_t, size_t) {},
      [](size_t job, size_t) {
        if (job == 57) throw std::runtime_error("part 57");
      });
  for (size_t job = 0; job < 57; ++job) workers.Wait(job);
  EXPECT_THROW(workers.Wait(57), std::runtime_error);
}

}  // namespace
}  // namespace sw
