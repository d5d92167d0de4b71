#pragma once

#include <atomic>
#include <cstdint>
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
            // Read after the object: a publish counts before it stores its object, so a scope
            // that sees an object sees at least the count that came with it.
            count = owner.publications.load();
        }
        ~ReadScope() { owner.readers.fetch_sub (1); }

        ReadScope (const ReadScope&) = delete;
        ReadScope& operator= (const ReadScope&) = delete;

        const T* get() const noexcept { return object; }
        // How many publishes had begun when the scope took its object. Two scopes with the same
        // object and count saw the same object, even where a new object took the address of a
        // released one: that object's publish counts before the scope that sees it does.
        uint64_t publication() const noexcept { return count; }

    private:
        const RealtimePublication& owner;
        const T* object = nullptr;
        uint64_t count = 0;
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
            publications.fetch_add (1);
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
    std::atomic<uint64_t> publications{0};
    mutable std::atomic<int> readers{0};
};
