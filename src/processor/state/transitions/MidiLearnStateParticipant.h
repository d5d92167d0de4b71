#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace orlune::state
{
// What state-authority transactions and the session blob need of the MIDI-learn manager.
// The manager implements it; the processor hands it to the coordinator and the blob
// writer. Thread affinity is given per member.
class MidiLearnStateParticipant
{
public:
    virtual ~MidiLearnStateParticipant() = default;

    // Counters that pause the manager while a transaction runs: transition suspension
    // stops every message-thread operation, capture suspension stops the audio thread's
    // capture. Each raise is matched by one lower. Any thread.
    virtual void raiseTransitionSuspend() noexcept = 0;
    virtual void lowerTransitionSuspend() noexcept = 0;
    virtual void raiseCaptureSuspend() noexcept = 0;
    virtual void lowerCaptureSuspend() noexcept = 0;

    // Blocks until no manager operation is running on the message thread. Any thread but
    // one that is inside such an operation.
    virtual void waitUntilDrained() = 0;

    // Ends every open learned-controller gesture. Message thread only: the coordinator
    // brings the call there and waits for it.
    virtual void closeAllGesturesForStateTransition() = 0;

    // Replaces every binding and the arm state with a restored "MidiLearnMap" tree, without
    // parameter notifications. Message thread only.
    virtual void applySessionMapNoCallbacks (const juce::ValueTree& map) = 0;

    // Keeps every binding's controller but starts a new binding generation, dropping
    // pending values, the armed learn and any capture. Message thread only.
    virtual void startNewBindingGeneration() = 0;

    // Appends the "Binding" and "PendingLearn" children of the session blob's
    // "MidiLearnMap" node (which already carries its version). Any thread.
    virtual void appendSessionMapEntries (juce::ValueTree& map) const = 0;
};

// The MIDI-learn manager that is calling into a parameter on this thread, or nullptr.
// The manager sets it around each of its parameter calls; host state requests and
// transaction begins made from inside such a call use it to avoid waiting on the manager.
extern thread_local const MidiLearnStateParticipant* gOrluneMidiLearnPublicationContext;
} // namespace orlune::state
