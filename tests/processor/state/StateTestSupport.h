#pragma once

#include "processor/PluginProcessor.h"
#include "processor/state/transitions/MidiLearnStateParticipant.h"
#include "support/MessagePump.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace orlune::test
{
// A MIDI-learn manager reduced to what transactions see of it: counters, a drain barrier
// a test can hold shut, and a record of which thread ran each message-thread call.
class StubMidiLearn final : public state::MidiLearnStateParticipant
{
public:
    void raiseTransitionSuspend() noexcept override { ++transitionSuspend; }
    void lowerTransitionSuspend() noexcept override { --transitionSuspend; }
    void raiseCaptureSuspend() noexcept override { ++captureSuspend; }
    void lowerCaptureSuspend() noexcept override { --captureSuspend; }

    void waitUntilDrained() override
    {
        std::unique_lock lock (drainMutex);
        ++drainWaits;
        drainChanged.notify_all();
        drainChanged.wait (lock, [this] { return inFlight == 0; });
    }

    void closeAllGesturesForStateTransition() override { recordCall (closeThreads); }

    void applySessionMapNoCallbacks (const juce::ValueTree& map) override
    {
        recordCall (settleThreads);
        const std::lock_guard lock (recordMutex);
        appliedMaps.push_back (map.createCopy());
    }

    void startNewBindingGeneration() override
    {
        recordCall (settleThreads);
        ++newGenerations;
    }

    void appendSessionMapEntries (juce::ValueTree& map) const override
    {
        juce::ValueTree binding ("Binding");
        binding.setProperty ("parameterId", "FILTER1_CUTOFF", nullptr);
        binding.setProperty ("channel", 16, nullptr);
        binding.setProperty ("cc", 119, nullptr);
        map.appendChild (binding, nullptr);
    }

    // Holds the drain barrier shut, as a manager operation running on the message thread does.
    void holdInFlight()
    {
        const std::lock_guard lock (drainMutex);
        ++inFlight;
    }

    void releaseInFlight()
    {
        {
            const std::lock_guard lock (drainMutex);
            --inFlight;
        }
        drainChanged.notify_all();
    }

    // Blocks until some thread waits on the drain barrier.
    void waitForDrainWaiter()
    {
        std::unique_lock lock (drainMutex);
        drainChanged.wait (lock, [this] { return drainWaits > 0; });
    }

    std::vector<std::thread::id> closeCallThreads() const
    {
        const std::lock_guard lock (recordMutex);
        return closeThreads;
    }

    std::vector<std::thread::id> settleCallThreads() const
    {
        const std::lock_guard lock (recordMutex);
        return settleThreads;
    }

    std::vector<juce::ValueTree> mapsApplied() const
    {
        const std::lock_guard lock (recordMutex);
        return appliedMaps;
    }

    std::atomic<int> transitionSuspend{0};
    std::atomic<int> captureSuspend{0};
    std::atomic<int> newGenerations{0};

private:
    void recordCall (std::vector<std::thread::id>& threads)
    {
        const std::lock_guard lock (recordMutex);
        threads.push_back (std::this_thread::get_id());
    }

    mutable std::mutex recordMutex;
    std::vector<std::thread::id> closeThreads, settleThreads;
    std::vector<juce::ValueTree> appliedMaps;

    std::mutex drainMutex;
    std::condition_variable drainChanged;
    int inFlight = 0;
    int drainWaits = 0;
};

// Sets the thread-local MIDI-learn publication context for a scope, as the manager does
// around each parameter call.
struct ScopedMidiLearnCall
{
    explicit ScopedMidiLearnCall (const state::MidiLearnStateParticipant& manager)
        : previous (state::gOrluneMidiLearnPublicationContext)
    {
        state::gOrluneMidiLearnPublicationContext = &manager;
    }
    ~ScopedMidiLearnCall() { state::gOrluneMidiLearnPublicationContext = previous; }

    const state::MidiLearnStateParticipant* previous;
};

inline juce::MemoryBlock toBlob (const juce::ValueTree& state)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*state.createXml(), blob);
    return blob;
}

inline juce::ValueTree fromBlob (const juce::MemoryBlock& blob)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int)blob.getSize());
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

// The state with the FX rack's module ids left out of its chain slots and module states: every
// rebuild of the rack (a restore, an undo) numbers its modules afresh.
inline juce::ValueTree withoutRackModuleIds (juce::ValueTree state)
{
    for (const auto* type : {"ZuzorudivChain", "ZuzorudivModuleStates"})
        for (auto module : state.getChildWithName (type))
            module.removeProperty ("id", nullptr);
    return state;
}

inline juce::ValueTree paramChild (const juce::ValueTree& state, const juce::String& id)
{
    return state.getChildWithProperty ("id", id);
}

// A canonical state of `processor` with one parameter's stored value replaced.
inline juce::ValueTree stateWithParam (MirewhelpAudioProcessor& processor, const juce::String& id, float nativeValue)
{
    auto state = processor.createCanonicalFullSoundState();
    paramChild (state, id).setProperty ("value", nativeValue, nullptr);
    return state;
}

inline void setParam (MirewhelpAudioProcessor& processor, const juce::String& id, float normalised)
{
    processor.getValueTreeState().getParameter (id)->setValueNotifyingHost (normalised);
}

// A knob drag on the message thread: gesture start, each value, gesture end.
inline void dragParam (MirewhelpAudioProcessor& processor, const juce::String& id, std::initializer_list<float> values)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->beginChangeGesture();
    for (auto value : values)
        parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
}

inline bool waitForStateLoadClear (MirewhelpAudioProcessor& processor)
{
    return pumpMessagesUntil ([&] { return !processor.isStateLoadInProgress(); });
}

// Runs a host restore the way a host does on the message thread.
inline void hostRestore (MirewhelpAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int)blob.getSize());
}
// Parks a host restore from inside the restore body, when the body stamps its transient
// marker on the live state (right after the new tree went live), so the running restore
// is superseded after its sound went live.
struct SupersedeWhenLive final : juce::ValueTree::Listener
{
    SupersedeWhenLive (MirewhelpAudioProcessor& p, juce::MemoryBlock parked)
        : processor (p)
        , blob (std::move (parked))
    {
        processor.getValueTreeState().state.addListener (this);
    }
    ~SupersedeWhenLive() override { processor.getValueTreeState().state.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
    {
        if (property.toString() == "__r22_loaded_had_lane_params" && !fired)
        {
            fired = true;
            hostRestore (processor, blob);
        }
    }

    MirewhelpAudioProcessor& processor;
    juce::MemoryBlock blob;
    bool fired = false;
};
} // namespace orlune::test
