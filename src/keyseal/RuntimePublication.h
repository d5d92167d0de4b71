#pragma once

#include "keyseal/Runtime.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace ORLUNE::KeySeal
{
// A published copy of a compiled runtime, as the audio thread reads it.
struct PublishedRuntime
{
    PublishedRuntime (const Runtime& source, std::uint64_t sequenceNumber)
        : runtime (source)
        , sequence (sequenceNumber)
    {
        runtime.revision = sequenceNumber;
    }

    Runtime runtime; // its revision equals `sequence`
    mutable std::atomic<std::int32_t> readers{0};
    std::uint64_t sequence = 0;
};

// Hands compiled runtimes from the message thread to the audio thread without blocking
// or freeing on the audio thread. A writer copies the runtime into a new record, swaps
// the published pointer to it and parks the replaced record in one of 16 retirement
// slots until no reader holds it; retired records are freed by a later writer. When all
// 16 slots are still held, a new publication is refused.
//
// Publishing is two-phase: prepare() does everything that can fail and keeps the writer
// lock, PreparedPublish::commit() then swaps, so a caller can change other state in the
// gap and have both change together as seen from the message thread.
class RuntimePublication
{
public:
    static constexpr unsigned kRetirementSlots = 16;

    // A publication that is ready to commit. Move-only; destroying it uncommitted frees
    // the prepared record and releases the writer lock. Writer thread only.
    class PreparedPublish
    {
    public:
        PreparedPublish() = default;
        PreparedPublish (PreparedPublish&& other) noexcept;
        PreparedPublish& operator= (PreparedPublish&& other) noexcept;
        ~PreparedPublish() = default;

        // Holds the writer lock and a record that commit() can publish.
        bool isValid() const noexcept;

        // Whether commit() would succeed: valid, and a retirement slot is reserved when
        // something is published already.
        bool canCommit() const noexcept;

        // Publishes the prepared record, retires the old one, frees retired records no
        // reader holds and releases the lock. False, changing nothing, when !canCommit().
        bool commit();

        // The retirement slot reserved for the record now published; 16 when none is needed.
        unsigned getRetireSlot() const noexcept { return retireSlot; }

    private:
        friend class RuntimePublication;

        RuntimePublication* publication = nullptr;
        std::unique_lock<std::mutex> lock;
        std::unique_ptr<PublishedRuntime> prepared;
        unsigned retireSlot = kRetirementSlots;
    };

    RuntimePublication() = default;

    // Clears the published pointer and frees every record. Only after the audio thread
    // has stopped reading.
    ~RuntimePublication();

    // Reserves a retirement slot and copies the runtime into a new record, holding the
    // writer lock. Invalid when every retirement slot is still held by readers or the
    // record cannot be allocated. Writer thread only.
    PreparedPublish prepare (const Runtime& runtime);

    // Frees every retired record that no reader holds, unless a reader is entering.
    // Writer thread, with the writer lock held by the caller.
    void collectRetiredUnlocked() noexcept;

    // The published record with its reader count raised, or null before the first
    // publication. Wait-free, allocation-free. Audio thread only.
    const PublishedRuntime* acquireReader() noexcept;

    // Gives back a record from acquireReader (null is ignored). Audio thread only.
    void releaseReader (const PublishedRuntime* record) noexcept;

    // Number of retirement slots in use. Writer thread, not while holding a preparation.
    int getRetiredCount();

    RuntimePublication (const RuntimePublication&) = delete;
    RuntimePublication& operator= (const RuntimePublication&) = delete;

private:
    std::mutex writerMutex;
    std::unique_ptr<PublishedRuntime> current;
    std::array<std::unique_ptr<PublishedRuntime>, kRetirementSlots> retired;
    std::atomic<PublishedRuntime*> published{nullptr};
    std::atomic<std::int32_t> readersEntering{0};
    std::atomic<std::uint64_t> nextSequence{0};
};
} // namespace ORLUNE::KeySeal
