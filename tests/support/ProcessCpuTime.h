#pragma once

#include <ctime>

namespace orlune::test
{
// The CPU time every thread of this process has used so far, in milliseconds. Unlike the
// wall clock it is not stretched by other processes loading the machine, so a limit on the
// work a step does holds on a busy machine too.
inline double processCpuMilliseconds()
{
    timespec now{};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1.0e6;
}

// The CPU time the calling thread has used so far, in milliseconds: the work of a step that runs
// on this thread alone, which neither a loaded machine nor the process's other threads stretch.
inline double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1.0e6;
}
} // namespace orlune::test
