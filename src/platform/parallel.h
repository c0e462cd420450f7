// Work split over threads: the only place outside the disk services that
// starts one.
#pragma once

#include <cstddef>
#include <functional>

namespace sw {

// How many parts a task is worth splitting into on this machine: the
// processors it has, at most `most`, at least 1.
size_t UsefulParts(size_t most);

// Runs work(0) .. work(parts - 1) at once, part 0 on the calling thread and
// each other part on a thread of its own, and returns when all are done.
// A part no thread can be started for runs on the calling thread. The
// first exception a part throws is thrown again here, after every part has
// ended.
void RunParts(size_t parts, const std::function<void(size_t)>& work);

}  // namespace sw
