/*
 * Publishes copies of a runtime through an atomic pointer, while reader counts keep replaced
 * records alive. prepare() takes the writer mutex, frees what it can, reserves a slot and
 * allocates; the object it returns carries the mutex into commit(), which swaps the pointer and
 * parks the old record. Readers touch atomics only, so they never wait for the mutex.
 */
#include "keyseal/RuntimePublication.h"

#include <new>
#include <utility>

namespace ORLUNE::KeySeal
{
// The source is left without a publication and with no slot reserved, so its isValid() and
// commit() give false.
RuntimePublication::PreparedPublish::PreparedPublish (PreparedPublish&& other) noexcept
    : publication (std::exchange (other.publication, nullptr))
    , lock (std::move (other.lock))
    , prepared (std::move (other.prepared))
    , retireSlot (std::exchange (other.retireSlot, kRetirementSlots))
{
}

RuntimePublication::PreparedPublish& RuntimePublication::PreparedPublish::operator= (PreparedPublish&& other) noexcept
{
    if (this != &other)
    {
        // Drop what this one holds first: the record, then the writer lock.
        prepared.reset();
        if (lock.owns_lock())
            lock.unlock();

        publication = std::exchange (other.publication, nullptr);
        lock = std::move (other.lock);
        prepared = std::move (other.prepared);
        retireSlot = std::exchange (other.retireSlot, kRetirementSlots);
    }

    return *this;
}

bool RuntimePublication::PreparedPublish::isValid() const noexcept
{
    return publication != nullptr && prepared != nullptr && lock.owns_lock();
}

bool RuntimePublication::PreparedPublish::canCommit() const noexcept
{
    // The first publication replaces nothing and so needs no slot.
    return isValid() && (publication->current == nullptr || retireSlot < kRetirementSlots);
}

bool RuntimePublication::PreparedPublish::commit()
{
    if (!canCommit())
        return false;

    auto& owner = *publication;
    // The swap must precede the collection below: a reader entering after it can load only the new
    // record, so an old record whose count has dropped to zero cannot be picked up again.
    owner.published.exchange (prepared.get());

    if (owner.current != nullptr)
        owner.retired[retireSlot] = std::move (owner.current);

    owner.current = std::move (prepared);
    owner.collectRetiredUnlocked();

    // Makes a second commit() on this object return false.
    publication = nullptr;
    lock.unlock();
    return true;
}

RuntimePublication::~RuntimePublication()
{
    published.exchange (nullptr);
}

RuntimePublication::PreparedPublish RuntimePublication::prepare (const Runtime& runtime)
{
    std::unique_lock<std::mutex> lock (writerMutex);
    collectRetiredUnlocked();

    auto slot = kRetirementSlots;
    if (current != nullptr)
    {
        for (unsigned i = 0; i < kRetirementSlots; ++i)
        {
            if (retired[i] == nullptr)
            {
                slot = i;
                break;
            }
        }

        // All 16 slots are still held. Returning here also releases the mutex, as the local lock
        // goes out of scope.
        if (slot == kRetirementSlots)
            return {};
    }

    // The record's runtime copies the notes; its revision becomes the new sequence number.
    std::unique_ptr<PublishedRuntime> record;
    try
    {
        // fetch_add returns the previous number, so the first record gets 1 and 0 stays the mark
        // of an unpublished runtime. A number is spent even if the preparation is dropped:
        // revisions rise but may skip.
        record = std::make_unique<PublishedRuntime> (runtime, nextSequence.fetch_add (1) + 1);
    }
    catch (const std::bad_alloc&)
    {
        return {};
    }

    PreparedPublish preparation;
    preparation.publication = this;
    preparation.lock = std::move (lock);
    preparation.prepared = std::move (record);
    preparation.retireSlot = slot;
    return preparation;
}

void RuntimePublication::collectRetiredUnlocked() noexcept
{
    // A reader between raising readersEntering and raising a record's count may be about
    // to hold any record: free nothing this time.
    if (readersEntering.load() != 0)
        return;

    // Only parked records are examined; the published one is owned by current and is not freed
    // here.
    for (auto& record : retired)
        if (record != nullptr && record->readers.load() == 0)
            record.reset();
}

const PublishedRuntime* RuntimePublication::acquireReader() noexcept
{
    readersEntering.fetch_add (1);
    auto* record = published.load();
    // The count must rise before readersEntering falls; in the reverse order a writer could see
    // both at zero and free the record in between.
    if (record != nullptr)
        record->readers.fetch_add (1);
    readersEntering.fetch_sub (1);
    return record;
}

void RuntimePublication::releaseReader (const PublishedRuntime* record) noexcept
{
    if (record != nullptr)
        record->readers.fetch_sub (1);
}

int RuntimePublication::getRetiredCount()
{
    const std::lock_guard<std::mutex> lock (writerMutex);
    int count = 0;
    for (const auto& record : retired)
        count += record != nullptr ? 1 : 0;
    return count;
}
} // namespace ORLUNE::KeySeal
