/*
 * Turns the steps the grid triggered in a block into timed note messages. In each block, process
 * runs the grid, moves queued events that have come due into blockEvents, adds the new note pairs
 * and flushes that list into the output buffer; whatever falls at or after the block's end waits
 * in pendingEvents. Step values come from the copy that applySettings takes, so it has to run
 * before process for a change to be heard in that block.
 */
#include "dsp/arpeggiator/HeliosController.h"

#include "core/BeatSync.h"

#include <algorithm>
#include <cmath>

namespace
{
// Bytes a MIDI buffer stores per 3-byte event, with room to spare.
constexpr int kBytesPerEvent = 16;

bool isNoteEvent (const juce::MidiMessage& m) noexcept
{
    // A note-on with velocity 0 counts as a note-off here, by JUCE's defaults.
    return m.isNoteOn() || m.isNoteOff();
}

juce::uint8 velocityByte (double value) noexcept
{
    // The floor is 1 because a note-on with velocity 0 reads as a note-off. A humanised 130.4
    // becomes 127.
    return (juce::uint8)std::clamp ((int)std::round (value), 1, 127);
}
} // namespace

HeliosController::HeliosController()
    : randomEngine ((std::mt19937::result_type)(juce::Time::currentTimeMillis() / 1000))
{
}

void HeliosController::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    arpeggiator.prepare (newSampleRate, kEventCapacity);
    pendingEvents.clear();
    pendingEvents.reserve (kEventCapacity);
    blockEvents.reserve (kEventCapacity);
    const int bytes = (int)kEventCapacity * kBytesPerEvent + kPassThroughBytes;
    intermediate.ensureSize ((size_t)bytes);
    output.ensureSize ((size_t)bytes);
}

void HeliosController::applySettings (const ProcessorParams& params, const Arpeggiator::HostSync& sync) noexcept
{
    arpeggiator.applySettings (params.arp, params.arpSteps, sync);
    steps = params.arpSteps;

    constexpr auto relaxed = std::memory_order_relaxed;
    // Relaxed stores, one per field: a reader may briefly see some new and some old values of the
    // same step.
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const auto& step = steps[i];
        auto& shown = displaySteps[i];
        shown.on.store (step.on, relaxed);
        shown.velocity.store (step.velocity, relaxed);
        shown.gate.store (step.gate, relaxed);
        shown.probability.store (step.probability, relaxed);
        shown.ratchet.store (step.ratchet, relaxed);
        shown.pitchOffset.store (step.pitchOffset, relaxed);
        shown.humanizeTiming.store (step.humanizeTiming, relaxed);
        shown.humanizeVelocity.store (step.humanizeVelocity, relaxed);
    }
}

void HeliosController::resynchronise (double position, double tempo) noexcept
{
    // Note-offs survive because their notes may already be sounding and would otherwise hang.
    keepPendingEvents ([position] (ScheduledMidiEvent& event)
                       {
                           event.time = position;
                           return event.message.isNoteOff();
                       });
    arpeggiator.resynchronise (position, tempo);
}

const juce::MidiBuffer& HeliosController::process (const juce::MidiBuffer& input, double blockStart, int numSamples,
                                                   double tempo)
{
    intermediate.clear();
    // Runs even while the arpeggiator is off, since that call is what clears its held keys and
    // grid.
    arpeggiator.process (input, intermediate, blockStart, numSamples, tempo);
    if (!arpeggiator.isEnabled())
        return input;

    output.clear();
    blockEvents.clear();

    // The voices still follow the input's pitch bend, sustain and other controllers.
    for (const auto metadata : input)
        if (!isNoteEvent (metadata.getMessage()))
            intermediate.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);

    const double blockEnd = blockStart + numSamples;
    // Comes before the new steps: it frees room in the queue that schedulePair checks, and the
    // stable sort then keeps older events ahead of new ones that tie with them.
    takeDuePendingEvents (blockStart, blockEnd);

    if (tempo > 0.0 && sampleRate > 0.0)
    {
        const int rate = arpeggiator.getRateIndex();
        const double beats =
            rate >= 0 && rate < (int)BeatSync::kDurations.size() ? (double)BeatSync::kDurations[(size_t)rate] : 1.0;
        // At 48000 Hz and 120 BPM a beat is 24000 samples, so a duration of 0.25 beats gives 6000.
        // The guard above keeps the tempo from being a zero divisor.
        playTriggeredSteps (sampleRate * 60.0 / tempo * beats, blockStart, blockEnd);

        // The grid's own notes are left out because playTriggeredSteps has scheduled its version
        // of them.
        for (const auto metadata : intermediate)
            if (!isNoteEvent (metadata.getMessage()))
                output.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
    }
    else
    {
        // Without a tempo there is no step length, so the grid's notes go out as they are; -1
        // means every event.
        output.addEvents (intermediate, 0, -1, 0);
    }

    flushBlockEvents (output, blockEvents, blockStart, numSamples);
    return output;
}

void HeliosController::takeDuePendingEvents (double blockStart, double blockEnd) noexcept
{
    sortScheduledEvents (pendingEvents);
    keepPendingEvents ([&] (ScheduledMidiEvent& event)
                       {
                           // The block excludes its end: with a start of 0 and 512 samples, an
                           // event at 512 waits for the next block.
                           if (!(event.time < blockEnd))
                               return true;
                           event.time = std::max (event.time, blockStart);
                           // Fits the reserve, as process has just emptied blockEvents and the
                           // queue reserves the same capacity.
                           blockEvents.push_back (std::move (event));
                           return false;
                       });
}

void HeliosController::playTriggeredSteps (double stepLength, double blockStart, double blockEnd)
{
    const double gate = (double)arpeggiator.getGate();
    for (const auto& triggered : arpeggiator.getTriggeredSteps())
    {
        const int stepNumber = triggered.step % kNumSteps;
        const auto& step = steps[(size_t)stepNumber];

        // Draws stay below 1, so probability 1 always plays. The draws run in a fixed order
        // (chance, velocity, timing, ratchets); reordering them changes what a given seed plays.
        if (nextUnitRandom() > (double)step.probability)
            continue;

        const int note = std::clamp (triggered.note + step.pitchOffset, 0, 127);
        lastNotePerStep[(size_t)stepNumber].store (note);

        const double humanizeVelocity = (double)step.humanizeVelocity;
        // The factor lies between 1 - humanizeVelocity and 1 + humanizeVelocity: 0.2 spreads a
        // velocity of 100 over 80 to 120.
        const auto velocity =
            velocityByte (((2.0 * nextUnitRandom() - 1.0) * humanizeVelocity + 1.0) * (double)triggered.velocity);
        const double time =
            triggered.time + (double)step.humanizeTiming * stepLength * (2.0 * nextUnitRandom() - 1.0);
        const double g = std::max ((double)step.gate * gate, 0.0);
        // At least one sample, because at equal times the sort puts a note-off ahead of its
        // note-on.
        const double length = std::max (std::round (stepLength * g), 1.0);

        lastTriggerTimes[(size_t)stepNumber].store (juce::Time::getMillisecondCounterHiRes());
        // Stored after the note and trigger time, so a display thread that sees the new step
        // number also sees values at least that recent.
        lastTriggeredStep.store (stepNumber);

        if (step.ratchet < 2)
        {
            schedulePair (note, velocity, time, time + length, blockStart, blockEnd);
            continue;
        }

        const int count = std::min ((int)step.ratchet, kMaxRatchets);
        // A step of 6000 samples with 4 ratchets and a combined gate of 0.5 gives onsets 1500
        // samples apart, each note 750 long.
        const double sub = stepLength / count;
        const double subLength = std::max (std::round (sub * g), 1.0);
        for (int k = 0; k < count; ++k)
        {
            // Varies around the already humanised step velocity, so the spreads multiply: with 0.2
            // and a base of 100, a repeat can fall to 64.
            const auto v =
                velocityByte (((2.0 * nextUnitRandom() - 1.0) * humanizeVelocity + 1.0) * (double)velocity);
            const double onset = time + k * sub;
            schedulePair (note, v, onset, onset + subLength, blockStart, blockEnd);
        }
    }
}

void HeliosController::schedulePair (int note, juce::uint8 velocity, double onTime, double offTime,
                                     double blockStart, double blockEnd) noexcept
{
    // Either list may take either event: both must have room for two.
    if (blockEvents.size() + 2 > blockEvents.capacity() || pendingEvents.size() + 2 > pendingEvents.capacity())
        return;
    // The two may land in different lists: a 750-sample note at sample 300 of a 512-sample block
    // starts now and queues its note-off.
    scheduleOrEmit (ScheduledMidiEvent::noteOn (note, velocity, onTime), blockStart, blockEnd);
    scheduleOrEmit (ScheduledMidiEvent::noteOff (note, offTime), blockStart, blockEnd);
}

void HeliosController::scheduleOrEmit (ScheduledMidiEvent event, double blockStart, double blockEnd) noexcept
{
    event.time = std::max (event.time, blockStart);
    if (event.time < blockEnd)
        blockEvents.push_back (std::move (event));
    else
        pendingEvents.push_back (std::move (event));
}

template <typename Keep>
void HeliosController::keepPendingEvents (Keep&& keep) noexcept
{
    // In place and in order; an event never moves onto itself (a moved-from message is empty).
    size_t kept = 0;
    for (size_t i = 0; i < pendingEvents.size(); ++i)
    {
        // A callback that moves an event out has to return false, or the emptied event would stay
        // queued.
        if (!keep (pendingEvents[i]))
            continue;
        if (kept != i)
            pendingEvents[kept] = std::move (pendingEvents[i]);
        ++kept;
    }
    // Only ever shrinks, so it does not allocate.
    pendingEvents.resize (kept);
}

double HeliosController::nextUnitRandom() noexcept
{
    // The engine yields 32-bit values, so dividing by 2^32 gives 0 up to but not including 1.
    return (double)randomEngine() / 4294967296.0;
}
