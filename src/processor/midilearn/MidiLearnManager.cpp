/*
 * Records MIDI controller values on the audio thread and hands them to the bound parameters from a
 * timer. processMidi packs a value, an arrival counter and the binding's sequence into the slot's
 * atomic value word and marks the slot; with a learn armed it posts a capture instead. The timer
 * first turns a capture into a binding, then sends the marked values to the host inside change
 * gestures. A value counts only while its sequence equals that of the slot's binding word, so a
 * key changes through resequence, followed by publishControllerIndex. Host calls may re-enter this
 * code, so state is read again after them. Shutdown raises its flags, drains running operations,
 * then closes the open gestures.
 */
#include "processor/midilearn/MidiLearnManager.h"

#include "core/ParamIDs.h"
#include "processor/midilearn/MidiLearnCapability.h"

#include <bit>
#include <type_traits>

using orlune::state::gOrluneMidiLearnPublicationContext;

namespace
{
constexpr int kControllerLimit = 120; // 120..127 are channel-mode messages
constexpr int kSlotsPerWord = 64;
static_assert (std::atomic<uint64_t>::is_always_lock_free, "the audio thread marks slots lock-free");
// 24 bits, the width of the sequence field in both the binding word and the value word, so the two
// can be compared directly.
constexpr uint32_t kSequenceMask = (1u << 24) - 1;

// Binding word: controller key in bits 0-10, binding sequence in bits 11-34.
constexpr uint32_t keyOf (uint64_t binding) noexcept { return (uint32_t) (binding & 0x7FF); }
constexpr uint32_t bindingSequenceOf (uint64_t binding) noexcept { return (uint32_t) (binding >> 11) & kSequenceMask; }
constexpr uint64_t makeBinding (uint32_t key, uint32_t sequence) noexcept
{
    return (uint64_t (sequence) << 11) | (key & 0x7FF);
}

// Value word: value in bits 0-6, arrival counter in bits 7-39, binding sequence in bits 40-63.
constexpr uint32_t valueOf (uint64_t word) noexcept { return (uint32_t) (word & 0x7F); }
constexpr uint64_t counterOf (uint64_t word) noexcept { return (word >> 7) & ((uint64_t{1} << 33) - 1); }
constexpr uint32_t valueSequenceOf (uint64_t word) noexcept { return (uint32_t) (word >> 40); }
// The counter is not masked here: one of 2^33 or more would spill into the sequence bits, so the
// caller has to keep it below that.
constexpr uint64_t makeValue (uint32_t value, uint64_t counter, uint32_t sequence) noexcept
{
    return (uint64_t (sequence) << 40) | (counter << 7) | (value & 0x7F);
}

// Learn word: slot in bits 0-13, arm token in bits 14-45.
constexpr uint32_t learnSlotOf (uint64_t word) noexcept { return (uint32_t) (word & 0x3FFF); }
constexpr uint32_t learnTokenOf (uint64_t word) noexcept { return (uint32_t) (word >> 14); }
constexpr uint64_t makeLearn (uint32_t slot, uint32_t token) noexcept { return (uint64_t (token) << 14) | (slot & 0x3FFF); }

// Capture word: value bits 0-6, key 7-17, slot 18-31, arm token 32-63.
constexpr uint32_t captureValueOf (uint64_t word) noexcept { return (uint32_t) (word & 0x7F); }
constexpr uint32_t captureKeyOf (uint64_t word) noexcept { return (uint32_t) (word >> 7) & 0x7FF; }
constexpr uint32_t captureSlotOf (uint64_t word) noexcept { return (uint32_t) (word >> 18) & 0x3FFF; }
constexpr uint32_t captureTokenOf (uint64_t word) noexcept { return (uint32_t) (word >> 32); }
// The token is never 0 for a capture that gets posted, so a posted capture word is never 0 and 0
// can mean that there is none.
constexpr uint64_t makeCapture (uint32_t value, uint32_t key, uint32_t slot, uint32_t token) noexcept
{
    return (uint64_t (token) << 32) | (uint64_t (slot & 0x3FFF) << 18) | (uint64_t (key & 0x7FF) << 7) | (value & 0x7F);
}

// Wraps within 24 bits and skips 0: 0xFFFFFF plus 1 masks to 0 and becomes 1.
constexpr uint32_t nextSequence (uint32_t sequence) noexcept
{
    const auto next = (sequence + 1) & kSequenceMask;
    return next == 0 ? 1 : next;
}

// The word an arrival of `value` makes of `old` under binding sequence `sequence`; `old`
// itself when its counter is saturated.
constexpr uint64_t arrive (uint64_t old, uint32_t value, uint32_t sequence) noexcept
{
    // The first arrival under a new binding starts the count at 1, above the 0 that resequence
    // leaves in the applied word, so even a value of 0 is seen as new.
    if (valueSequenceOf (old) != sequence)
        return makeValue (value, 1, sequence);
    const auto counter = counterOf (old);
    if (counter >= MidiLearnManager::kMaxArrivalCounter)
        return old;
    // Counting makes a repeated value a new word: value 64 with counter 5 followed by another 64
    // gives counter 6, which differs from the applied word and is applied again.
    return makeValue (value, counter + 1, sequence);
}

// Channels count from 1 here. Channel 2, controller 7 gives 1 * 120 + 7 = 127; the highest key,
// channel 16 with controller 119, is 1919 and fits the 11 key bits.
constexpr uint32_t keyFor (int channel, int cc) noexcept { return (uint32_t) ((channel - 1) * kControllerLimit + cc); }

// Makes this manager the thread's publication context for one parameter call.
class PublicationScope
{
public:
    explicit PublicationScope (const orlune::state::MidiLearnStateParticipant* manager) noexcept
        : previous (gOrluneMidiLearnPublicationContext)
    {
        gOrluneMidiLearnPublicationContext = manager;
    }
    // Puts back the earlier context instead of clearing it, so that scopes can nest when a
    // parameter call leads to another one on the same thread.
    ~PublicationScope() { gOrluneMidiLearnPublicationContext = previous; }

private:
    const orlune::state::MidiLearnStateParticipant* previous;
};

// These names are the stored session format, written by appendSessionMapEntries and read by
// applySessionMapNoCallbacks. After a change to one of them, maps saved before it would lose the
// entries or values concerned.
const juce::Identifier bindingType{"Binding"};
const juce::Identifier pendingLearnType{"PendingLearn"};
const juce::Identifier parameterIdProperty{"parameterId"};
const juce::Identifier channelProperty{"channel"};
const juce::Identifier ccProperty{"cc"};
const juce::Identifier pendingValueProperty{"pendingValue7"};
const juce::Identifier value7Property{"value7"};
} // namespace

// Counts one running operation for as long as it lives, so that waitForInFlightToDrain can wait
// for it.
class MidiLearnManager::InFlightScope
{
public:
    explicit InFlightScope (MidiLearnManager& m) noexcept : manager (m) { ++manager.inFlight; }
    ~InFlightScope()
    {
        {
            // The count drops under the mutex the waiter tests it with. Otherwise the drop and its
            // notification could fall between the waiter's test and its sleep, and the waiter
            // would miss them.
            const std::lock_guard lock (manager.inFlightMutex);
            --manager.inFlight;
        }
        manager.inFlightDrained.notify_all();
    }

private:
    MidiLearnManager& manager;
};

// Runs the operation unless the manager is suspended or stopping, and returns false when it was
// refused. An operation without a result reports true once it has run; one with a result passes
// that on, so false can also come from the operation itself.
template <typename Operation> bool MidiLearnManager::whileInFlight (Operation&& operation)
{
    if (suspendedOrStopping())
        return false;

    const InFlightScope scope (*this);
    // Asked again after counting in. A thread that raises its flag and then waits for the count
    // either has its flag seen here or sees this operation counted and waits for it.
    if (suspendedOrStopping())
        return false;

    if constexpr (std::is_void_v<std::invoke_result_t<Operation&>>)
    {
        operation();
        return true;
    }
    else
    {
        return operation();
    }
}

MidiLearnManager::MidiLearnManager (juce::AudioProcessorValueTreeState& parameters)
    : clock ([] { return juce::Time::getMillisecondCounter(); })
{
    // One slot for each ranged parameter that has an ID and that the parameter state returns for
    // that ID. The comparison keeps out parameters the state does not manage, and the slots follow
    // the processor's parameter order.
    std::vector<juce::RangedAudioParameter*> ranged;
    for (auto* parameter : parameters.processor.getParameters())
        if (auto* r = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (r->getParameterID().isNotEmpty() && parameters.getParameter (r->getParameterID()) == r)
                ranged.push_back (r);

    slotCount = (int)ranged.size();
    // With too many slots the manager stays inert: findSlot finds nothing, no slot is available
    // and processMidi returns at once.
    ready = slotCount <= kMaxSlots;
    slots = std::make_unique<Slot[]> (ranged.size());
    // Rounded up, so that a partly filled last word exists: 65 slots need (65 + 63) / 64 = 2
    // words.
    wordCount = (slotCount + kSlotsPerWord - 1) / kSlotsPerWord;
    visitWords = std::make_unique<std::atomic<uint64_t>[]> ((size_t)wordCount);
    openGestureWords = std::make_unique<uint64_t[]> ((size_t)wordCount);

    for (int i = 0; i < slotCount; ++i)
    {
        auto& slot = slots[(size_t)i];
        slot.parameter = ranged[(size_t)i];
        slot.parameterId = slot.parameter->getParameterID();
        slot.displayName = slot.parameter->getName (128);
        slot.capability = OrluneMidiLearn::capabilityForParameterId (slot.parameterId);
        slot.grainOscillator = slot.parameterId.startsWith ("OSC1_GRAIN_")   ? 1
                               : slot.parameterId.startsWith ("OSC2_GRAIN_") ? 2
                                                                            : 0;
        // Sequence 1 in all three words, with equal value and applied words: the slot starts
        // unbound and with nothing to apply.
        slot.bindingWord.store (makeBinding (kUnboundKey, 1));
        slot.valueWord.store (makeValue (0, 0, 1));
        slot.appliedWord.store (makeValue (0, 0, 1));
    }

    // Every slot starts unbound, as does every key of a new index.
    controllerIndex = std::make_unique<MidiLearnControllerIndex> (ready ? slotCount : 0);

    // These pointers may be null when the state has no such parameter; isSlotStructurallyAvailable
    // then treats the grain slots of that oscillator as unavailable.
    osc1EngineType = parameters.getRawParameterValue (ParamIDs::OSC1_ENGINE_TYPE);
    osc2EngineType = parameters.getRawParameterValue (ParamIDs::OSC2_ENGINE_TYPE);
    osc1GrainfieldEnable = parameters.getRawParameterValue ("OSC1_GRAINFIELD_ENABLE");
    osc2GrainfieldEnable = parameters.getRawParameterValue ("OSC2_GRAINFIELD_ENABLE");

    // Nothing is bound or armed yet: the timer starts with the first learn or session map.
    followWork();
}

MidiLearnManager::~MidiLearnManager()
{
    // Does nothing more if shutdown has already been called.
    shutdown();
}

//==============================================================================
// Audio thread

bool MidiLearnManager::isSlotStructurallyAvailable (int index) const noexcept
{
    // Also the range check for slot numbers unpacked from learn and capture words, whose 14 bits
    // can hold numbers beyond slotCount.
    if (!ready || index < 0 || index >= slotCount)
        return false;

    const auto& slot = slots[(size_t)index];
    if (slot.capability == OrluneMidiLearn::notLearnable)
        return false;
    if (slot.grainOscillator == 0)
        return true;

    // A grain slot depends on its own oscillator: the engine type must round to 2 and the enable
    // value be at least 0.5. The answer can change at any moment, so callers ask again at the time
    // of use.
    const auto* engine = slot.grainOscillator == 1 ? osc1EngineType : osc2EngineType;
    const auto* grainfield = slot.grainOscillator == 1 ? osc1GrainfieldEnable : osc2GrainfieldEnable;
    return engine != nullptr && grainfield != nullptr && juce::roundToInt (engine->load()) == 2
           && grainfield->load() >= 0.5f;
}

// Merges one arrival into the slot's value word without a lock. `binding` must be the binding word
// the caller matched the controller against, and `slot` an element of `slots`, since its index
// comes from its address.
void MidiLearnManager::recordValue (Slot& slot, uint64_t binding, uint32_t value) noexcept
{
    const auto sequence = bindingSequenceOf (binding);
    auto old = slot.valueWord.load();
    for (;;)
    {
        // A value word of another generation while the binding word moved on: the slot was
        // re-bound after `binding` was read (the binding word is written first), and this
        // arrival belongs to the old binding.
        if (valueSequenceOf (old) != sequence && slot.bindingWord.load() != binding)
            return;
        // A failed exchange reloads `old`, so the next round checks the generation again and
        // counts on from the newest word, losing no arrival made by another thread.
        if (slot.valueWord.compare_exchange_weak (old, arrive (old, value, sequence)))
            break;
    }
    markForVisit ((int) (&slot - slots.get()));
}

// Slot 70 is bit 6 of word 1. The flag spares the timer a scan of all words when nothing was
// recorded.
void MidiLearnManager::markForVisit (int index) noexcept
{
    // The slot's bit first: a tick that sees the flag sees the bit too.
    visitWords[(size_t) (index / kSlotsPerWord)].fetch_or (uint64_t{1} << (index % kSlotsPerWord));
    visitsPending.store (true);
}

void MidiLearnManager::processMidi (const juce::MidiBuffer& midi) noexcept
{
    // Controllers that arrive while capture is suspended are dropped, not kept for later.
    if (!ready || stopping.load() || captureSuspend.load() != 0)
        return;

    // The index lists the slots a key was bound to when it was published; a slot re-bound since
    // then is checked against its binding word, which the message thread writes first.
    const MidiLearnControllerIndex::Reader bound (*controllerIndex);
    for (const auto metadata : midi)
    {
        // Asked for each message, so that a suspension raised during a long buffer takes effect
        // within it.
        if (captureSuspend.load() != 0)
            return;

        const auto* data = metadata.data;
        // Passes over everything but control changes of controllers 0 to 119; the low four bits of
        // the status byte hold the channel.
        if (metadata.numBytes < 3 || (data[0] & 0xF0) != 0xB0 || data[1] >= kControllerLimit)
            continue;

        // The same key as keyFor, from a channel that counts from 0: status 0xB1 with controller 7
        // gives 1 * 120 + 7 = 127.
        const auto key = (uint32_t) ((data[0] & 0x0F) * kControllerLimit + data[1]);
        const auto value = (uint32_t)std::min<int> (data[2], 127);

        int captured = -1;
        // The exchange takes the request away, so one arm yields at most one capture. It fails if
        // the message thread cancelled or armed again after the load; this message then captures
        // nothing.
        if (auto request = armedRequest.load(); request != 0 && armedRequest.compare_exchange_strong (request, 0))
        {
            const auto slot = learnSlotOf (request);
            const auto token = learnTokenOf (request);
            if ((int)slot < slotCount && token != 0 && isSlotStructurallyAvailable ((int)slot))
            {
                pendingCapture.store (makeCapture (value, key, slot, token));
                // The captured slot is left out of the loop below: its value belongs to the
                // binding about to be made, and acceptPendingLearnCapture records it there.
                captured = (int)slot;
            }
        }

        for (const int i : bound.slotsFor (key))
        {
            auto& slot = slots[(size_t)i];
            const auto binding = slot.bindingWord.load();
            if (keyOf (binding) != key || i == captured || !isSlotStructurallyAvailable (i))
                continue;
            recordValue (slot, binding, value);
        }
    }
}

//==============================================================================
// Message thread

int MidiLearnManager::findSlot (const juce::String& parameterId) const noexcept
{
    // Compares the strings slot by slot. A parameter that exists but is not learnable gives -1
    // too, just like an unknown one.
    if (!ready || parameterId.isEmpty())
        return -1;
    for (int i = 0; i < slotCount; ++i)
        if (slots[(size_t)i].parameterId == parameterId)
            return slots[(size_t)i].capability != OrluneMidiLearn::notLearnable ? i : -1;
    return -1;
}

bool MidiLearnManager::suspendedOrStopping() const noexcept
{
    return shutdownRequested.load() || stopping.load() || transitionSuspend.load() != 0;
}

// Gives the slot a key under a fresh sequence, which makes values recorded under the old one
// stale. Value and applied word end up equal, so nothing is left to apply. If the key changed,
// publishControllerIndex has to follow.
void MidiLearnManager::resequence (Slot& slot, uint32_t key) noexcept
{
    const auto sequence = nextSequence (bindingSequenceOf (slot.bindingWord.load()));
    // The binding goes first: a value the audio thread records meanwhile carries the new
    // sequence or is stale, never applied under the wrong binding.
    slot.bindingWord.store (makeBinding (key, sequence));
    slot.valueWord.store (makeValue (0, 0, sequence));
    slot.appliedWord.store (makeValue (0, 0, sequence));
}

// Rebuilds the lookup that processMidi uses and counts the bound slots on the way; the count is
// right because the rebuild asks each slot once. Without this call a newly bound controller would
// not reach its slot.
void MidiLearnManager::publishControllerIndex()
{
    int bound = 0;
    controllerIndex->rebuild (
        [this, &bound] (int i)
        {
            const auto& slot = slots[(size_t)i];
            const auto key = slot.capability == OrluneMidiLearn::notLearnable ? kUnboundKey : keyOf (slot.bindingWord.load());
            bound += key != kUnboundKey ? 1 : 0;
            return key;
        });
    boundSlotCount = bound;
}

void MidiLearnManager::closeGesture (Slot& slot)
{
    if (!slot.gestureOpen)
        return;
    // The slot's own state is settled before the host call, so that a nested closeGesture returns
    // at once and the gesture is not ended twice.
    slot.gestureOpen = false;
    const auto index = (int) (&slot - slots.get());
    openGestureWords[(size_t) (index / kSlotsPerWord)] &= ~(uint64_t{1} << (index % kSlotsPerWord));
    --openGestureCount;
    if (slot.parameter != nullptr)
    {
        const PublicationScope scope (this);
        slot.parameter->endChangeGesture();
    }
}

void MidiLearnManager::clearLearnWords() noexcept
{
    armedRequest.store (0);
    armedLearn.store (0);
    pendingCapture.store (0);
    lastAcceptedCapture.store (0);
}

// Decides whether the timer must run. A bound slot or an armed learn is reason enough although a
// tick may find nothing to do: the audio thread only sets words and never starts the timer.
bool MidiLearnManager::timerHasWork() const noexcept
{
    const auto capture = pendingCapture.load();
    return boundSlotCount > 0 || armedLearn.load() != 0 || armedRequest.load() != 0 ||
           (capture != 0 && capture != lastAcceptedCapture.load()) || visitsPending.load() || openGestureCount > 0;
}

// To be called after a change to the bindings, learn words or marks outside a tick, since a
// stopped timer would not notice it.
void MidiLearnManager::followWork()
{
    // While stopping, the timer is left to shutdown, so that it is not started again.
    if (stopping.load())
        return;
    if (!timerHasWork())
        stopTimer();
    else if (!isTimerRunning())
        startTimer (8);
}

uint32_t MidiLearnManager::nextArmToken() noexcept
{
    auto token = ++armSequence;
    // 0 is skipped when the counter wraps, because processMidi refuses a request whose token is 0.
    if (token == 0)
        token = ++armSequence;
    return token;
}

MidiLearnBindingInfo MidiLearnManager::getBindingInfo (const juce::String& parameterId) const
{
    const auto index = findSlot (parameterId);
    // An unavailable slot gives the default info, like an unknown one, even if it still has a
    // binding.
    if (index < 0 || !isSlotStructurallyAvailable (index))
        return {};

    const auto binding = slots[(size_t)index].bindingWord.load();
    const auto key = keyOf (binding);
    const auto armed = armedLearn.load();

    MidiLearnBindingInfo info;
    info.valid = true;
    info.bound = key != kUnboundKey;
    info.armed = armed != 0 && learnSlotOf (armed) == (uint32_t)index;
    // Undoes keyFor: key 127 gives channel 127 / 120 + 1 = 2 and controller 127 % 120 = 7. An
    // unbound slot reports channel 0 and controller -1.
    info.channel = info.bound ? (int32_t) (key / kControllerLimit + 1) : 0;
    info.cc = info.bound ? (int32_t) (key % kControllerLimit) : -1;
    info.bindingSequence = bindingSequenceOf (binding);
    return info;
}

bool MidiLearnManager::arm (const juce::String& parameterId)
{
    const auto index = findSlot (parameterId);
    if (index < 0 || !isSlotStructurallyAvailable (index))
        return false;

    return whileInFlight (
        [&]
        {
            // A fresh token for each arm: a capture made for an earlier one no longer matches
            // armedLearn and is discarded, even when it is for the same slot.
            const auto word = makeLearn ((uint32_t)index, nextArmToken());
            armedLearn.store (word);
            // Stored after armedLearn, because the audio thread may answer it at once and the
            // capture is checked against armedLearn.
            armedRequest.store (word);
            followWork();
        });
}

bool MidiLearnManager::remove (const juce::String& parameterId)
{
    const auto index = findSlot (parameterId);
    // Availability is not asked for, unlike in arm: a grain slot can be unbound while its engine
    // is switched off.
    if (index < 0)
        return false;

    return whileInFlight (
        [&]
        {
            auto& slot = slots[(size_t)index];
            const auto binding = slot.bindingWord.load();
            closeGesture (slot);
            // Closing the gesture calls into the host, which may have led to a new binding; that
            // one is kept and the removal reports false.
            if (slot.bindingWord.load() != binding)
                return false;

            resequence (slot, kUnboundKey);
            publishControllerIndex();
            if (const auto armed = armedLearn.load(); armed != 0 && learnSlotOf (armed) == (uint32_t)index)
            {
                armedLearn.store (0);
                armedRequest.store (0);
            }
            followWork();
            return true;
        });
}

void MidiLearnManager::cancel()
{
    whileInFlight (
        [this]
        {
            // A capture that has already been posted stays in its word; the next tick discards it
            // because no learn is armed.
            armedLearn.store (0);
            armedRequest.store (0);
            followWork();
        });
}

void MidiLearnManager::acceptPendingLearnCapture()
{
    const auto capture = pendingCapture.load();
    // An accepted capture is remembered, not erased: writing 0 to pendingCapture could wipe out a
    // newer one that the audio thread has just posted.
    if (capture == 0 || capture == lastAcceptedCapture.load())
        return;

    const auto armed = armedLearn.load();
    const auto index = captureSlotOf (capture);
    // The capture must answer the learn that is armed now, by slot and by token; otherwise it is
    // marked as dealt with and dropped.
    if (armed == 0 || !ready || index != learnSlotOf (armed) || captureTokenOf (capture) != learnTokenOf (armed)
        || !isSlotStructurallyAvailable ((int)index))
    {
        lastAcceptedCapture.store (capture);
        return;
    }

    auto& slot = slots[(size_t)index];
    const auto binding = slot.bindingWord.load();
    // The old binding's gesture ends before the slot takes its new key. The host may act during
    // this call, hence the checks that follow.
    closeGesture (slot);

    if (stopping.load() || transitionSuspend.load() != 0 || armedLearn.load() != armed
        || slot.bindingWord.load() != binding)
        return; // tried again on the next tick

    resequence (slot, captureKeyOf (capture));
    publishControllerIndex();
    // The binding word is read afresh because resequence has just changed it. The value that
    // taught the binding gets counter 1 and is applied later in the same tick.
    recordValue (slot, slot.bindingWord.load(), captureValueOf (capture));

    lastAcceptedCapture.store (capture);
    auto expected = armed;
    armedLearn.compare_exchange_strong (expected, 0);
    armedRequest.store (0);
}

// Sends one value word to the host. Each host call can change the binding or start a transition,
// so the binding word read first is compared again after each stage.
void MidiLearnManager::applyValue (Slot& slot, uint64_t value, uint32_t now)
{
    const auto binding = slot.bindingWord.load();
    if (slot.parameter == nullptr)
        return;

    const auto index = (int) (&slot - slots.get());
    if (!slot.gestureOpen)
    {
        // Marked open before the host call, so that a closeGesture during it finds the gesture.
        // Later values reuse it until visitSlot closes it.
        slot.gestureOpen = true;
        openGestureWords[(size_t) (index / kSlotsPerWord)] |= uint64_t{1} << (index % kSlotsPerWord);
        ++openGestureCount;
        const PublicationScope scope (this);
        slot.parameter->beginChangeGesture();
    }

    // Interrupted, the value stays unapplied: the next tick tries it again.
    if (stopping.load() || transitionSuspend.load() != 0 || slot.bindingWord.load() != binding)
    {
        markForVisit (index);
        return;
    }

    auto normalised = (float)valueOf (value) / 127.0f;
    // Converting to the parameter's range and back snaps to a legal step. With linear steps 0 to
    // 3, value 64 is 0.504, which becomes 1.51, snaps to 2 and returns as 0.667.
    if (slot.capability == OrluneMidiLearn::stepped)
        normalised = slot.parameter->convertTo0to1 (slot.parameter->convertFrom0to1 (normalised));

    {
        const PublicationScope scope (this);
        slot.parameter->setValueNotifyingHost (normalised);
    }

    // An interrupted value is not noted as applied; the mark lets a later tick decide about it by
    // the binding of that time.
    if (stopping.load() || transitionSuspend.load() != 0 || slot.bindingWord.load() != binding)
    {
        markForVisit (index);
        return;
    }

    // Stores the word that was sent, not the current value word: an arrival during the host call
    // still differs from it and is applied on a later visit.
    slot.appliedWord.store (value);
    slot.lastAppliedMs = now;
}

// Narrower than timerHasWork: a binding or an armed learn keeps the timer running but gives a tick
// nothing to do.
bool MidiLearnManager::tickHasWork() const noexcept
{
    const auto capture = pendingCapture.load();
    return (capture != 0 && capture != lastAcceptedCapture.load()) || visitsPending.load() || openGestureCount > 0;
}

void MidiLearnManager::timerCallback()
{
    // Most ticks find nothing: no capture, no recorded value, no gesture to close.
    if (tickHasWork())
        whileInFlight (
            [this]
            {
                // The capture goes first, so that its value is already recorded when the marked
                // slots are visited.
                acceptPendingLearnCapture();
                applyRecordedValues();
            });
    // Runs even when the work was refused or absent; this is where the timer stops once nothing
    // needs it.
    followWork();
}

void MidiLearnManager::applyRecordedValues()
{
    if (stopping.load() || transitionSuspend.load() != 0)
        return;
    // The flag is cleared before the words are read. A slot marked after that sets it again, which
    // costs at most one visit without work, while clearing it later could lose a mark.
    if (!visitsPending.exchange (false) && openGestureCount == 0)
        return;

    const auto now = clock();

    // The slots marked for a visit and those with an open gesture, in slot order.
    for (int word = 0; word < wordCount; ++word)
    {
        auto& marks = visitWords[(size_t)word];
        // Words with an open gesture are visited without a new value too, since a gesture ends by
        // time. The load spares empty words an atomic write.
        auto bits = (marks.load() != 0 ? marks.exchange (0) : uint64_t{0}) | openGestureWords[(size_t)word];
        while (bits != 0)
        {
            const auto bit = uint64_t{1} << std::countr_zero (bits);
            // Takes the lowest set bit first: bit 6 of word 1 is slot 1 * 64 + 6 = 70.
            const auto index = word * kSlotsPerWord + std::countr_zero (bits);
            if (!visitSlot (index, now))
            {
                // Stopped before this slot: it and the rest of the word wait for the next tick
                // (the later words kept their marks).
                marks.fetch_or (bits);
                visitsPending.store (true);
                return;
            }
            bits &= ~bit;
        }
    }
}

// Returns false only if a stop or transition came before the slot was touched, which tells the
// caller to put its mark back. An interruption later on is handled here with a new mark and
// returns true.
bool MidiLearnManager::visitSlot (int i, uint32_t now)
{
    if (stopping.load() || transitionSuspend.load() != 0)
        return false;

    auto& slot = slots[(size_t)i];
    const auto binding = slot.bindingWord.load();
    const auto value = slot.valueWord.load();
    const auto nearsRenewal = [] (uint64_t bindingWord, uint64_t valueWord)
    {
        // Only a current value of a bound slot counts. Renewal restarts the counter under a new
        // sequence; at the maximum, arrive would return the same word for each arrival and new
        // values would look applied.
        return keyOf (bindingWord) != kUnboundKey && valueSequenceOf (valueWord) == bindingSequenceOf (bindingWord)
               && counterOf (valueWord) >= kRenewArrivalCounter;
    };

    if (!isSlotStructurallyAvailable (i))
    {
        // An unavailable slot drops its value by marking it applied, so that an old controller
        // move does not take effect when the slot becomes available again.
        closeGesture (slot);
        slot.appliedWord.store (value);
        // A binding due for renewal renews once the slot is available again.
        if (nearsRenewal (binding, value))
            markForVisit (i);
        return true;
    }

    if (value != slot.appliedWord.load())
    {
        // A word from an earlier binding, or one of an unbound slot, is written off without
        // touching the parameter.
        if (keyOf (binding) == kUnboundKey || valueSequenceOf (value) != bindingSequenceOf (binding))
            slot.appliedWord.store (value);
        else
            applyValue (slot, value, now);
    }

    // Read again, since applyValue may have called the host and the binding may be another one by
    // now.
    const auto renewedBinding = slot.bindingWord.load();
    if (nearsRenewal (renewedBinding, slot.valueWord.load()))
    {
        closeGesture (slot);
        // The key stays the same, so the controller index needs no rebuild. After an interruption
        // the new mark brings the renewal up again.
        if (!stopping.load() && transitionSuspend.load() == 0 && slot.bindingWord.load() == renewedBinding)
            resequence (slot, keyOf (renewedBinding));
        else
            markForVisit (i);
    }

    // The hold counts from the last applied value, so a steadily moving controller keeps one
    // gesture open instead of opening one per value.
    if (slot.gestureOpen && slot.parameter != nullptr && now - slot.lastAppliedMs >= kGestureHoldMs)
        closeGesture (slot);
    return true;
}

//==============================================================================
// Shutdown and state transitions

void MidiLearnManager::waitForInFlightToDrain()
{
    // This thread is inside a parameter call made by this manager, usually from an operation that
    // is itself counted; waiting for the count to reach 0 would then never end.
    if (gOrluneMidiLearnPublicationContext == this)
        return;
    std::unique_lock lock (inFlightMutex);
    inFlightDrained.wait (lock, [this] { return inFlight.load() == 0; });
}

void MidiLearnManager::waitUntilDrained()
{
    waitForInFlightToDrain();
}

// Calls closeGesture directly, not through whileInFlight, which would refuse it while the manager
// is stopping or suspended.
void MidiLearnManager::closeAllGesturesHere()
{
    for (int i = 0; i < slotCount; ++i)
        closeGesture (slots[(size_t)i]);
}

void MidiLearnManager::closeAllGesturesForStateTransition()
{
    runOnMessageThreadSync ([this] { closeAllGesturesHere(); });
}

void MidiLearnManager::shutdown()
{
    bool expected = false;
    // Only the first caller does the work; a later one returns at once, without waiting for the
    // first to finish.
    if (!shutdownStarted.compare_exchange_strong (expected, true))
        return;

    // The flags come before the drain, so that no new operation begins behind it. The gestures are
    // closed last, when no counted operation can open another.
    shutdownRequested.store (true);
    stopping.store (true);
    stopTimer();
    waitForInFlightToDrain();
    runOnMessageThreadSync ([this] { closeAllGesturesHere(); });
}

void MidiLearnManager::runOnMessageThreadSync (const std::function<void()>& job)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    // Runs the job on the calling thread if there is no message loop, if it is about to end, or if
    // this is its own thread, which would otherwise wait for itself.
    if (messageManager == nullptr || messageManager->isThisTheMessageThread()
        || messageManager->hasStopMessageBeenSent())
    {
        job();
        return;
    }

    // Shared by the waiting thread and the posted job, so that it lives until both are done with
    // it.
    struct Handshake
    {
        std::mutex mutex;
        std::condition_variable condition;
        bool done = false;
    };
    auto handshake = std::make_shared<Handshake>();
    const bool posted = juce::MessageManager::callAsync (
        [job, handshake]
        {
            job();
            {
                const std::lock_guard lock (handshake->mutex);
                handshake->done = true;
            }
            handshake->condition.notify_all();
        });

    // The message was not queued, so nothing would ever signal the handshake; the job runs here
    // instead.
    if (!posted)
    {
        job();
        return;
    }

    std::unique_lock lock (handshake->mutex);
    // The condition covers a job that finished before the wait began as well as a spurious
    // wake-up. The caller must hold no lock that the job needs.
    handshake->condition.wait (lock, [&handshake] { return handshake->done; });
}

// Keeps the bindings but drops what is under way: recorded values, an armed learn and a waiting
// capture.
void MidiLearnManager::startNewBindingGeneration()
{
    clearLearnWords();
    // Every slot keeps its key, so the controller index stays as it is.
    for (int i = 0; i < slotCount; ++i)
        resequence (slots[(size_t)i], keyOf (slots[(size_t)i].bindingWord.load()));
    followWork();
}

// Replaces all bindings with those of the map; a slot without a valid entry becomes unbound. It
// makes no parameter calls: pending values and a pending learn are only put into the words, from
// which the timer applies them.
void MidiLearnManager::applySessionMapNoCallbacks (const juce::ValueTree& map)
{
    std::vector<uint32_t> keys ((size_t)slotCount, kUnboundKey);
    std::vector<int> pendingValues ((size_t)slotCount, -1);
    juce::ValueTree pendingLearn;

    for (const auto& child : map)
    {
        if (child.hasType (bindingType))
        {
            const auto index = findSlot (child.getProperty (parameterIdProperty).toString());
            const int channel = child.getProperty (channelProperty, 0);
            const int cc = child.getProperty (ccProperty, -1);
            // A missing channel reads as 0 and a missing controller as -1, so incomplete entries
            // fail the range check and are skipped.
            if (index < 0 || channel < 1 || channel > 16 || cc < 0 || cc >= kControllerLimit)
                continue;
            // With two valid entries for one parameter the later one wins, and its pending value,
            // or the lack of one, replaces the earlier one.
            keys[(size_t)index] = keyFor (channel, cc);
            pendingValues[(size_t)index] = child.hasProperty (pendingValueProperty)
                                               ? juce::jlimit (0, 127, (int)child.getProperty (pendingValueProperty))
                                               : -1;
        }
        else if (child.hasType (pendingLearnType))
        {
            pendingLearn = child;
        }
    }

    clearLearnWords();

    // Every slot gets a new sequence, even one that keeps its key, so no value from before the map
    // is applied.
    for (int i = 0; i < slotCount; ++i)
        resequence (slots[(size_t)i], keys[(size_t)i]);
    publishControllerIndex();

    // Recorded after resequence, under the new binding. A stored value gets counter 1 and differs
    // from the applied word, so the next tick sends it.
    for (int i = 0; i < slotCount; ++i)
        if (pendingValues[(size_t)i] >= 0 && keys[(size_t)i] != kUnboundKey && isSlotStructurallyAvailable (i))
            recordValue (slots[(size_t)i], slots[(size_t)i].bindingWord.load(), (uint32_t)pendingValues[(size_t)i]);

    if (!pendingLearn.isValid())
    {
        followWork();
        return;
    }

    const auto index = findSlot (pendingLearn.getProperty (parameterIdProperty).toString());
    const int channel = pendingLearn.getProperty (channelProperty, 0);
    const int cc = pendingLearn.getProperty (ccProperty, -1);
    const auto value = juce::jlimit (0, 127, (int)pendingLearn.getProperty (value7Property, 0));
    if (index < 0 || channel < 1 || channel > 16 || cc < 0 || cc >= kControllerLimit
        || !isSlotStructurallyAvailable (index))
    {
        followWork();
        return;
    }

    const auto token = nextArmToken();
    const auto armed = makeLearn ((uint32_t)index, token);
    armedLearn.store (armed);
    // The controller has already been captured, so the audio thread is not asked for another one.
    armedRequest.store (0);
    lastAcceptedCapture.store (0);
    // Carries the same new token as armedLearn and is stored after it, so that
    // acceptPendingLearnCapture finds a matching pair.
    pendingCapture.store (makeCapture ((uint32_t)value, keyFor (channel, cc), (uint32_t)index, token));
    followWork();
}

// Writes the bound slots together with what a tick has not dealt with yet, so that
// applySessionMapNoCallbacks can resume it. Entries are added to `map`; existing children stay.
void MidiLearnManager::appendSessionMapEntries (juce::ValueTree& map) const
{
    for (int i = 0; i < slotCount; ++i)
    {
        const auto& slot = slots[(size_t)i];
        const auto binding = slot.bindingWord.load();
        const auto key = keyOf (binding);
        if (key == kUnboundKey || slot.capability == OrluneMidiLearn::notLearnable)
            continue;

        juce::ValueTree entry (bindingType);
        entry.setProperty (parameterIdProperty, slot.parameterId, nullptr);
        entry.setProperty (channelProperty, (int) (key / kControllerLimit + 1), nullptr);
        entry.setProperty (ccProperty, (int) (key % kControllerLimit), nullptr);

        const auto value = slot.valueWord.load();
        // Written only if the value is still to be applied under the current binding; restoring
        // one already applied would move the parameter again.
        if (isSlotStructurallyAvailable (i) && value != slot.appliedWord.load()
            && valueSequenceOf (value) == bindingSequenceOf (binding))
            entry.setProperty (pendingValueProperty, (int)valueOf (value), nullptr);
        map.appendChild (entry, nullptr);
    }

    const auto capture = pendingCapture.load();
    const auto armed = armedLearn.load();
    // Saves only a learn whose controller has been captured but not accepted, tested as in
    // acceptPendingLearnCapture. A learn still waiting for a controller is not stored.
    if (capture == 0 || capture == lastAcceptedCapture.load() || armed == 0
        || captureSlotOf (capture) != learnSlotOf (armed) || captureTokenOf (capture) != learnTokenOf (armed)
        || (int)captureSlotOf (capture) >= slotCount)
        return;

    const auto key = captureKeyOf (capture);
    juce::ValueTree pending (pendingLearnType);
    pending.setProperty (parameterIdProperty, slots[(size_t)captureSlotOf (capture)].parameterId, nullptr);
    pending.setProperty (channelProperty, (int) (key / kControllerLimit + 1), nullptr);
    pending.setProperty (ccProperty, (int) (key % kControllerLimit), nullptr);
    pending.setProperty (value7Property, (int)captureValueOf (capture), nullptr);
    map.appendChild (pending, nullptr);
}

//==============================================================================
// Test seams

void MidiLearnManager::setClockForTesting (std::function<uint32_t()> newClock)
{
    clock = std::move (newClock);
}

void MidiLearnManager::setArrivalCounterForTesting (const juce::String& parameterId,
                                                                            uint64_t counter)
{
    if (const auto index = findSlot (parameterId); index >= 0)
    {
        auto& slot = slots[(size_t)index];
        const auto word = makeValue (valueOf (slot.valueWord.load()), counter,
                                     bindingSequenceOf (slot.bindingWord.load()));
        // Both words get the same content, so the visit applies nothing and only checks the
        // counter for renewal.
        slot.valueWord.store (word);
        slot.appliedWord.store (word);
        markForVisit (index);
    }
}

uint64_t MidiLearnManager::getValueWordForTesting (const juce::String& parameterId) const
{
    const auto index = findSlot (parameterId);
    // An unknown or unlearnable parameter gives 0, which no slot word set by resequence equals,
    // since sequences start at 1.
    return index >= 0 ? slots[(size_t)index].valueWord.load() : 0;
}
