/*
 * Prepares the common ground for the Key Seal controller tests: a sound state, a publication, a
 * controller over both, and counters fed by the controller's hooks. SetUp installs the hooks and
 * commits a first state sync, so a test starts with sequence 1 published and its counters at zero.
 */
#pragma once

#include <gtest/gtest.h>

#include "keyseal/SmallSoundProcessor.h"

#include "keyseal/Controller.h"
#include "keyseal/KeySealIds.h"
#include "keyseal/RuntimePublication.h"
#include "keyseal/TargetRegistry.h"

namespace orlune::test::keyseal
{
// A controller over a small sound state with counting callbacks and the initial
// runtime published, as the processor sets it up.
class ControllerFixture : public ::testing::Test
{
protected:
    struct Calls
    {
        // Names passed to the begin hook, in call order.
        juce::StringArray begun;
        int ended = 0;
        int cancelled = 0;
        int stateChanged = 0;
        // Not counted by the hooks of SetUp; a test that installs its own predicates raises it
        // there.
        int predicates = 0;
    };

    void SetUp() override
    {
        ORLUNE::KeySeal::Controller::Callbacks callbacks;
        callbacks.beginUndoTransaction = [this] (const juce::String& name) { calls.begun.add (name); };
        callbacks.endUndoTransaction = [this] { ++calls.ended; };
        callbacks.cancelUndoTransaction = [this] { ++calls.cancelled; };
        callbacks.stateChanged = [this] { ++calls.stateChanged; };
        controller.setCallbacks (std::move (callbacks));

        auto sync = controller.prepareStateSync (sound.parameters.copyState(), nullptr);
        ASSERT_TRUE (sync.isValid());
        ASSERT_TRUE (sync.commit());
    }

    static ORLUNE::KeySeal::TargetId id (const char* persistentId)
    {
        // The result is dereferenced directly, so the id must be one the registry knows.
        return ORLUNE::KeySeal::TargetRegistry::findByPersistentId (persistentId)->id;
    }

    // Gives an invalid tree while the state has no Key Seal child.
    juce::ValueTree liveKeySeal() const { return sound.parameters.state.getChildWithName (ORLUNE::KeySeal::Ids::keySeal); }

    // Sequence number of the published runtime (0 when none).
    std::uint64_t publishedSequence()
    {
        const auto* record = publication.acquireReader();
        const auto sequence = record != nullptr ? record->sequence : 0;
        // A record that is not released keeps its slot occupied and can block later publications.
        publication.releaseReader (record);
        return sequence;
    }

    // The controller refers to the two members above it, so they must be declared first and
    // outlive it.
    SmallSoundProcessor sound;
    ORLUNE::KeySeal::RuntimePublication publication;
    ORLUNE::KeySeal::Controller controller { sound.parameters, publication };
    Calls calls;
};
} // namespace orlune::test::keyseal
