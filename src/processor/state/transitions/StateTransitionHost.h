#pragma once

#include "core/StateAuthorityToken.h"

#include <juce_core/juce_core.h>

namespace orlune::state
{
class MidiLearnStateParticipant;

// The processor as the state-transition coordinator sees it.
class StateTransitionHost
{
public:
    virtual ~StateTransitionHost() = default;

    // The session blob of the current sound. Called by the thread that begins a
    // transaction, never with the coordinator's mutex held; must not edit the live state.
    virtual juce::MemoryBlock createSessionStateBlobWithoutCoordinator() = 0;

    // The canonical restore body for a host restore parked during `token`'s transaction.
    // Message thread (the coordinator brings it there when one runs).
    virtual bool applyCanonicalStateRestoreBody (const void* data, int sizeInBytes, StateAuthorityToken token) = 0;

    // Drops the prompt-to-patch preview record: after a host restore it can no longer be
    // rolled back. Called by the finishing thread.
    virtual void discardIntentPreviewRecord() = 0;

    // The MIDI-learn manager, or nullptr. Set once, before the first transaction begins.
    virtual MidiLearnStateParticipant* getMidiLearnParticipant() noexcept = 0;

    // A change of the whole sound begins: the sound that plays fades out and falls silent
    // before anything of it changes. Then it is written, and the new sound plays. The thread
    // that changes the sound (the message thread).
    virtual void fadeOutForSoundChange() {}
    virtual void endSoundChange() {}
};
} // namespace orlune::state
