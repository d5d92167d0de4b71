#pragma once

#include <sched.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace orlune
{
// The cores this process may run on: fewer than the machine has when the process is
// pinned (a container's CPU set, taskset), which is what sizing a pool of helpers needs.
inline int usableCores()
{
    cpu_set_t cores;
    CPU_ZERO (&cores);
    if (sched_getaffinity (0, sizeof (cores), &cores) == 0)
        return std::max (1, CPU_COUNT (&cores));
    return std::max (1, (int) std::thread::hardware_concurrency());
}

// Runs `work` on the calling thread and on up to `helpers` more threads at once, and
// returns when every one of them has returned. `work` shares its jobs out itself (an
// atomic counter, say). A helper that cannot be started leaves its share to the others.
template <typename Work>
void runWithHelperThreads (int helpers, const Work& work)
{
    std::vector<std::thread> threads;
    try
    {
        for (int k = 0; k < helpers; ++k)
            threads.emplace_back (work);
    }
    catch (...)
    {
    }
    work();
    for (auto& thread : threads)
        thread.join();
}
} // namespace orlune
