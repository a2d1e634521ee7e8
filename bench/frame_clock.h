// The CPU time of the calling thread, for the cost of one frame: unlike the wall clock it does
// not count the time the thread waited for a core on a busy machine.
#pragma once

#include <time.h>

namespace tarvolo::bench {

inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace tarvolo::bench
