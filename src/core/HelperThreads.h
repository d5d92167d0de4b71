#pragma once

#include <thread>
#include <vector>

namespace orlune
{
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
