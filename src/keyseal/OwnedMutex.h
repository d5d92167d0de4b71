#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

namespace ORLUNE::KeySeal
{
// A plain mutex that also knows which thread holds it. Code that may be reached from a
// callback fired while the mutex is held (value-tree listeners, undo hooks) asks
// isHeldByCurrentThread() and avoids locking it a second time. Any thread.
class OwnedMutex
{
public:
    // A held OwnedMutex; move-only, releases on destruction or unlock().
    class Lock
    {
    public:
        Lock() = default;
        explicit Lock (OwnedMutex& m)
            : mutex (&m)
            , lock (m.mutex)
        {
            m.owner.store (std::this_thread::get_id());
        }

        Lock (Lock&& other) noexcept
            : mutex (std::exchange (other.mutex, nullptr))
            , lock (std::move (other.lock))
        {
        }

        Lock& operator= (Lock&& other) noexcept
        {
            if (this != &other)
            {
                unlock();
                mutex = std::exchange (other.mutex, nullptr);
                lock = std::move (other.lock);
            }
            return *this;
        }

        ~Lock() { unlock(); }

        bool ownsLock() const noexcept { return lock.owns_lock(); }

        void unlock() noexcept
        {
            if (lock.owns_lock())
            {
                mutex->owner.store (std::thread::id());
                lock.unlock();
            }
        }

    private:
        OwnedMutex* mutex = nullptr;
        std::unique_lock<std::mutex> lock;
    };

    bool isHeldByCurrentThread() const noexcept { return owner.load() == std::this_thread::get_id(); }

private:
    std::mutex mutex;
    std::atomic<std::thread::id> owner{};
};
} // namespace ORLUNE::KeySeal
