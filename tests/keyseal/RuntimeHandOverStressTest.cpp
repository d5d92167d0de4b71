#include "keyseal/ControllerFixture.h"

#include "keyseal/Document.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace ORLUNE::KeySeal;
using namespace orlune::test::keyseal;

namespace
{
// Recomputes a note's signature from its slots, as compilation does, so a reader can
// tell a whole record from one that changed under it.
std::uint32_t signatureOf (const RuntimeNote& note)
{
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash] (std::uint32_t byte) { hash = (hash ^ (byte & 0xFF)) * 16777619u; };
    mix (note.lockCount);
    for (int s = 0; s < note.lockCount; ++s)
    {
        const auto& lock = note.locks[(std::size_t) s];
        mix (lock.target);
        mix (lock.target >> 8);
        mix ((std::uint32_t) lock.mode);
        const auto payload = std::bit_cast<std::uint32_t> (lock.value);
        for (int shift = 0; shift < 32; shift += 8)
            mix (payload >> shift);
    }
    return hash;
}
} // namespace

using KeySealRuntimeHandOver = ControllerFixture;

// An audio-thread stand-in acquires, reads and releases the runtime every millisecond
// while the message thread commits 10,000 edits. Run under ThreadSanitizer and
// AddressSanitizer (make test-tsan / test-asan) to catch races, use after free and leaks.
TEST_F (KeySealRuntimeHandOver, ReaderNeverSeesATornOrFreedRuntime)
{
    constexpr int kEdits = 10000;
    const auto fine = id ("OSC1_FINE");
    const auto level = id ("OSC1_LEVEL");

    std::atomic<bool> stop { false };
    std::atomic<int> reads { 0 };
    std::atomic<int> tornReads { 0 };

    std::thread reader ([&] {
        std::uint64_t lastSequence = 0;
        while (! stop.load())
        {
            if (const auto* record = publication.acquireReader())
            {
                const auto& note = record->runtime.notes[60];
                const bool whole = record->runtime.revision == record->sequence && record->sequence >= lastSequence
                                   && note.signature == (note.lockCount == 0 ? 0u : signatureOf (note))
                                   && (note.lockCount == 0
                                       || (note.lockCount == 2 && note.lockFor (fine) != nullptr
                                           && note.lockFor (level) != nullptr
                                           && note.lockFor (fine)->value == note.lockFor (level)->value));
                if (! whole)
                    tornReads.fetch_add (1);
                lastSequence = record->sequence;
                publication.releaseReader (record);
                reads.fetch_add (1);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    int saturated = 0;
    for (int i = 0; i < kEdits; ++i)
    {
        const auto value = (float) (i % 1000) / 1000.0f;
        const auto edit = [&] (juce::ValueTree& tree, juce::String* error) {
            return Document::setLock (tree, 60, fine, LockMode::Absolute, value, error)
                   && Document::setLock (tree, 60, level, LockMode::Absolute, value, error);
        };

        juce::String error;
        while (! controller.runAutoTransaction ("Stress", edit, &error))
        {
            // A reader caught between entering and counting itself blocks every free; once
            // all 16 slots fill, the edit is refused whole and may simply be tried again.
            ASSERT_EQ (error, "Key Seal runtime publication is saturated; logical edit was not committed.");
            ++saturated;
            std::this_thread::yield();
        }
    }

    stop.store (true);
    reader.join();

    EXPECT_EQ (tornReads.load(), 0);
    EXPECT_GT (reads.load(), 0);
    EXPECT_EQ (calls.ended, kEdits);
    EXPECT_EQ (calls.cancelled, saturated);

    // With no reader left, the next write frees every retired record.
    ASSERT_TRUE (controller.clearAllLocks());
    EXPECT_EQ (publication.getRetiredCount(), 0);
}
