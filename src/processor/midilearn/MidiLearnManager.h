#pragma once

#include "processor/midilearn/MidiLearnBindingInfo.h"
#include "processor/midilearn/MidiLearnControllerIndex.h"
#include "processor/state/transitions/MidiLearnStateParticipant.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// Binds MIDI controllers (numbers 0..119 on channels 1..16) to learnable parameters. The
// user arms a parameter; the audio block captures the next controller message and records
// every bound controller's value in lock-free 64-bit words; this manager's 8 ms
// message-thread timer turns a capture into a binding and recorded values into parameter
// changes inside host gestures that close 250 ms after the last value; with no binding, no
// learn armed or captured and no gesture open it has nothing to follow, and the timer stops
// until a learn is armed or a binding comes back with a session map. Bindings and a learn
// in progress travel in the session blob's "MidiLearnMap" and are settled by the
// state-authority transactions through the MidiLearnStateParticipant interface.
//
// Threads: processMidi is the audio thread's only entry and never blocks or allocates; the
// participant members say their own; everything else runs on the message thread.
//
// The processor owns one (MirewhelpAudioProcessor::MidiLearnManager) and forwards its
// interface's operations to it; tests and the state code reach it through
// getMidiLearnManager().
class MidiLearnManager final : public juce::Timer, public orlune::state::MidiLearnStateParticipant
{
public:
    static constexpr int kMaxSlots = 16384;          // slot indices travel in 14 bits
    static constexpr uint32_t kUnboundKey = 2047;    // all eleven key bits set
    static constexpr uint32_t kGestureHoldMs = 250;  // a gesture closes this long after its last value
    static constexpr uint64_t kMaxArrivalCounter = (uint64_t{1} << 33) - 1;
    static constexpr uint64_t kRenewArrivalCounter = kMaxArrivalCounter - 4096;

    // Takes a slot for every ranged parameter of the tree's processor that the tree knows by ID.
    explicit MidiLearnManager (juce::AudioProcessorValueTreeState& parameters);
    ~MidiLearnManager() override;

    // Audio thread: captures an armed learn and records the values of bound controllers for
    // every controller message of the block, finding a controller's slots in the controller
    // index. Skipped while shut down or while a transaction suspends capture.
    void processMidi (const juce::MidiBuffer& midi) noexcept;

    // The interface's operations (message thread). Each fails (false or the not-found record)
    // for an unknown or unlearnable parameter, once shut down and during a transaction.
    // A parameter's learn state for its context menu; the not-found record for a parameter
    // that cannot learn now.
    MidiLearnBindingInfo getBindingInfo (const juce::String& parameterId) const;
    // Arms a learn: the next controller message binds to the parameter (replacing an earlier
    // arm). False when the parameter cannot learn now.
    bool arm (const juce::String& parameterId);
    // Unbinds the parameter and cancels its armed learn; true also when it was not bound.
    bool remove (const juce::String& parameterId);
    void cancel();

    // Whether a slot can learn and follow a controller now: learnable, and for the grain
    // controls of an oscillator only while it runs the sample engine with its grainfield on.
    bool isSlotStructurallyAvailable (int slotIndex) const noexcept;

    // The 8 ms tick: accepts a pending capture, applies recorded values, closes quiet
    // gestures and renews bindings whose arrival counter nears its limit. It visits only the
    // slots that recorded a value since it last looked and those with an open gesture, so a
    // tick with nothing to do reads a few words and returns.
    void timerCallback() override;
    void acceptPendingLearnCapture();
    // Whether the timer has anything to follow: a bound slot (the audio thread may record its
    // controller at any time), a learn armed or a capture not yet looked at, a value to apply
    // or a gesture to close. The timer runs exactly while this holds (message thread).
    bool timerHasWork() const noexcept;

    // Stops the manager for good: the first call stops the timer, waits for running
    // operations and ends every open gesture on the message thread; later calls do nothing.
    void shutdown();

    // MidiLearnStateParticipant
    void raiseTransitionSuspend() noexcept override { ++transitionSuspend; }
    void lowerTransitionSuspend() noexcept override { --transitionSuspend; }
    void raiseCaptureSuspend() noexcept override { ++captureSuspend; }
    void lowerCaptureSuspend() noexcept override { --captureSuspend; }
    void waitUntilDrained() override;
    void closeAllGesturesForStateTransition() override;
    void applySessionMapNoCallbacks (const juce::ValueTree& map) override;
    void startNewBindingGeneration() override;
    void appendSessionMapEntries (juce::ValueTree& map) const override;

    // Runs `job` on the message thread and waits for it; runs it here when this is the
    // message thread, when there is no message manager or when its loop is stopping.
    static void runOnMessageThreadSync (const std::function<void()>& job);

    // Test seams: the millisecond clock the tick reads, and a slot's arrival counter (value
    // and applied words both set to it under the current binding).
    void setClockForTesting (std::function<uint32_t()> clock);
    void setArrivalCounterForTesting (const juce::String& parameterId, uint64_t counter);
    uint64_t getValueWordForTesting (const juce::String& parameterId) const;

private:
    struct Slot
    {
        juce::String parameterId;
        juce::String displayName;
        juce::RangedAudioParameter* parameter = nullptr;
        int32_t capability = 0;
        int32_t grainOscillator = 0; // 1 or 2 for an oscillator's grain controls, else 0
        std::atomic<uint64_t> bindingWord{0};
        std::atomic<uint64_t> valueWord{0};
        std::atomic<uint64_t> appliedWord{0}; // written by the message thread only
        bool gestureOpen = false;
        uint32_t lastAppliedMs = 0;
    };

    // Counts a message-thread operation in `inFlight` for its lifetime.
    class InFlightScope;
    // Runs `operation` counted in `inFlight` unless the manager is suspended or stopping,
    // checked again once counted: false then, else what the operation returns (true for none).
    template <typename Operation> bool whileInFlight (Operation&& operation);

    int findSlot (const juce::String& parameterId) const noexcept;
    bool suspendedOrStopping() const noexcept;
    void resequence (Slot& slot, uint32_t key) noexcept;
    // Lists every slot under its binding's controller again and publishes the list to the audio
    // step; called after every change of a slot's key (any thread but the audio thread).
    void publishControllerIndex();
    void closeGesture (Slot& slot);
    void applyValue (Slot& slot, uint64_t valueWord, uint32_t now);
    // The tick's work after the capture: recorded values, quiet gestures, renewals.
    void applyRecordedValues();
    // The per-slot step of the tick; false when the manager closed or a transaction started.
    bool visitSlot (int index, uint32_t now);
    // Records an arrival of `value` under `binding`, the slot's binding word as the caller read
    // it; dropped when the slot was re-bound since (any thread, lock-free).
    void recordValue (Slot& slot, uint64_t binding, uint32_t value) noexcept;
    // Asks the next tick to visit the slot (any thread, lock-free).
    void markForVisit (int index) noexcept;
    // Whether the tick has anything to do: a capture to look at, a recorded value, an open gesture.
    bool tickHasWork() const noexcept;
    void clearLearnWords() noexcept;
    // Starts the 8 ms timer when it has work and stops it when it has none (not once stopping).
    void followWork();
    uint32_t nextArmToken() noexcept;
    void waitForInFlightToDrain();
    void closeAllGesturesHere();

    std::unique_ptr<Slot[]> slots;
    int slotCount = 0;
    // Which learnable slots each controller key is bound to, for the audio step; it may lag a
    // binding word for a moment, so the audio step still checks each slot's key.
    std::unique_ptr<MidiLearnControllerIndex> controllerIndex;
    // The slots the next tick visits, one bit each: set where a value is recorded (also by the
    // audio thread) and where a visit left work undone; `visitsPending` says any bit may be set.
    std::unique_ptr<std::atomic<uint64_t>[]> visitWords;
    std::atomic<bool> visitsPending{false};
    // The slots with an open gesture, one bit each, and how many (message thread only).
    std::unique_ptr<uint64_t[]> openGestureWords;
    int openGestureCount = 0;
    // Learnable slots bound to a controller, counted on every publication of the index.
    int boundSlotCount = 0;
    int wordCount = 0;
    bool ready = false;
    const std::atomic<float>* osc1EngineType = nullptr;
    const std::atomic<float>* osc2EngineType = nullptr;
    const std::atomic<float>* osc1GrainfieldEnable = nullptr;
    const std::atomic<float>* osc2GrainfieldEnable = nullptr;

    std::atomic<uint64_t> armedRequest{0};
    std::atomic<uint64_t> armedLearn{0};
    std::atomic<uint64_t> pendingCapture{0};
    // Read by a host's save thread, so atomic as well.
    std::atomic<uint64_t> lastAcceptedCapture{0};
    std::atomic<uint32_t> armSequence{0};

    std::atomic<bool> stopping{false};
    std::atomic<int32_t> transitionSuspend{0};
    std::atomic<int32_t> captureSuspend{0};
    std::atomic<bool> shutdownRequested{false};
    std::atomic<bool> shutdownStarted{false};
    std::atomic<int32_t> inFlight{0};
    std::mutex inFlightMutex;
    std::condition_variable inFlightDrained;

    std::function<uint32_t()> clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearnManager)
};
