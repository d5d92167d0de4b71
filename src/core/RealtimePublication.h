#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

// Hands an immutable object from writer threads to a realtime reader. The reader takes the
// current object inside a short read scope: two atomic counter steps and an atomic load, no
// lock, no allocation, never the last reference. A writer swaps the pointer, waits until no
// read scope can still see the previous object and releases that object on its own thread.
template <typename T> class RealtimePublication
{
public:
    // Keeps the current object alive and readable until the scope ends.
    class ReadScope
    {
    public:
        explicit ReadScope (const RealtimePublication& p) noexcept
            : owner (p)
        {
            owner.readers.fetch_add (1);
            object = owner.current.load();
        }
        ~ReadScope() { owner.readers.fetch_sub (1); }

        ReadScope (const ReadScope&) = delete;
        ReadScope& operator= (const ReadScope&) = delete;

        const T* get() const noexcept { return object; }

    private:
        const RealtimePublication& owner;
        const T* object = nullptr;
    };

    RealtimePublication() = default;
    RealtimePublication (const RealtimePublication&) = delete;
    RealtimePublication& operator= (const RealtimePublication&) = delete;

    // Makes next the current object (null leaves readers without one) and releases the
    // previous one once no reader can see it. Any thread but the reader's; waits only while a
    // read scope is open.
    void publish (std::shared_ptr<const T> next)
    {
        std::shared_ptr<const T> previous;
        {
            const std::lock_guard<std::mutex> lock (writerLock);
            previous = std::exchange (owned, std::move (next));
            current.store (owned.get());
            while (readers.load() != 0)
                std::this_thread::yield();
        }
    }

    // Starts a read. Realtime-safe; any thread.
    ReadScope read() const noexcept { return ReadScope (*this); }

private:
    std::mutex writerLock; // serialises writers; readers never take it
    std::shared_ptr<const T> owned;
    std::atomic<const T*> current{nullptr};
    mutable std::atomic<int> readers{0};
};
