/*
 * Replaces held keys with a pattern of timed notes, one audio block at a time. prepare reserves
 * the lists, applySettings copies in the settings and the host position, and process then uses
 * both for its block. Within process the keys are updated first, due note-offs are collected next,
 * and steps are then placed either on the host's beat grid or on a running clock. Both ways end in
 * triggerStep, which picks the note, queues its note-off and moves the cursor.
 */
#include "dsp/arpeggiator/Arpeggiator.h"

#include "core/BeatSync.h"

#include <algorithm>
#include <cmath>

namespace
{
// One entry for each MIDI note number. followNotes never stores a note twice, so the reserved list
// can't outgrow this.
constexpr int kMaxHeldNotes = 128;

double beatsOfRate (int rateIndex) noexcept
{
    return (double)BeatSync::kDurations[(size_t)std::clamp (rateIndex, 0, (int)BeatSync::kDurations.size() - 1)];
}

// The remainder of a negative number is negative in C++, and the host position may lie before
// zero. Adding kNumSteps and reducing again maps -1 to the last step.
int stepOfGridIndex (int64_t i) noexcept
{
    return (int)(((i % Arpeggiator::kNumSteps) + Arpeggiator::kNumSteps) % Arpeggiator::kNumSteps);
}

// Compares with 0 and not 1, because -3 % 2 is -1.
bool isOdd (int64_t i) noexcept
{
    return i % 2 != 0;
}

bool hasRoom (const auto& list, size_t entries) noexcept
{
    return list.size() + entries <= list.capacity();
}
} // namespace

Arpeggiator::Arpeggiator()
    : randomEngine ((std::mt19937::result_type)(juce::Time::currentTimeMillis() / 1000))
{
}

void Arpeggiator::prepare (double newSampleRate, size_t eventCapacity)
{
    sampleRate = newSampleRate;
    nextStepTime = -1.0;
    pendingNoteOffs.clear();
    triggeredSteps.clear();

    heldNotes.reserve (kMaxHeldNotes);
    randomOrder.reserve (kMaxHeldNotes * 4);
    pendingNoteOffs.reserve (eventCapacity);
    triggeredSteps.reserve (eventCapacity);
    blockEvents.reserve (eventCapacity);
}

void Arpeggiator::applySettings (const ProcessorParams::Arpeggiator& settings,
                                 const std::array<ProcessorParams::ArpStep, kNumSteps>& steps,
                                 const HostSync& sync) noexcept
{
    enabled = settings.on;
    mode = settings.mode;
    octaves = settings.octaves;
    rateIndex = settings.rateSync;
    gate = settings.gate;
    swing = settings.swing;
    for (size_t s = 0; s < steps.size(); ++s)
    {
        stepOn[s] = steps[s].on;
        stepVelocity[s] = steps[s].velocity;
        stepGate[s] = steps[s].gate;
    }
    // Taken by runHostSynced as the position at the first sample of the block, so it has to be
    // refreshed before each process call.
    hostQuarterNotePosition = sync.lastQuarterNotePosition;
    advancing = sync.advancing;
    resyncRequest = sync.startedOrJumped;
}

// Restarts the pattern on the next multiple of the step length. At 48 kHz, 120 BPM and a
// quarter-beat rate a step is 6000 samples, so position 13000 gives 18000. Without a usable tempo
// the next step is at the position itself.
void Arpeggiator::resynchronise (double position, double tempo) noexcept
{
    const double stepLength =
        tempo > 0.0 && sampleRate > 0.0 ? sampleRate * 60.0 / tempo * beatsOfRate (rateIndex) : 0.0;
    nextStepTime = stepLength > 0.0 ? stepLength * std::ceil (position / stepLength) : position;

    stepIndex = 0;
    noteCursor = 0;
    currentStep = 0;
    goingUp = true;
    randomOrder.clear();
    lastHostStep = kNoHostStep;
    lastHostQuarterNotePosition = std::numeric_limits<double>::quiet_NaN();
    pendingNoteOffs.clear();
    triggeredSteps.clear();
}

// The -1 makes runFreeRunning start at the beginning of its next block. lastHostStep is left
// alone, so letting go and pressing again around one grid step doesn't play that step twice while
// the host moves on.
void Arpeggiator::resetGrid() noexcept
{
    stepIndex = 0;
    noteCursor = 0;
    currentStep = 0;
    nextStepTime = -1.0;
    pendingNoteOffs.clear();
    triggeredSteps.clear();
    goingUp = true;
}

void Arpeggiator::process (const juce::MidiBuffer& input, juce::MidiBuffer& intermediate, double blockStart,
                           int numSamples, double tempo)
{
    blockEvents.clear();
    if (!enabled)
    {
        heldNotes.clear();
        resetGrid();
        randomOrder.clear();
        lastHostStep = kNoHostStep;
        lastHostQuarterNotePosition = std::numeric_limits<double>::quiet_NaN();
        return;
    }

    triggeredSteps.clear();
    // Runs before any step is placed, so every step of the block sees the keys as they are at the
    // block's end.
    followNotes (input, numSamples);

    // Note-offs that fall into this block join its events; the others stay queued in order.
    const double blockEnd = blockStart + numSamples;
    // Compacts in place: kept never passes the entry being read, so no unread entry is
    // overwritten.
    size_t kept = 0;
    for (const auto& pending : pendingNoteOffs)
    {
        if (pending.time < blockEnd)
            blockEvents.push_back (ScheduledMidiEvent::noteOff (pending.note, std::max (pending.time, blockStart)));
        else
            pendingNoteOffs[kept++] = pending;
    }
    pendingNoteOffs.resize (kept);

    if (!heldNotes.empty() && tempo > 0.0)
    {
        const double samplesPerBeat = sampleRate * 60.0 / tempo;
        const double beats = beatsOfRate (rateIndex);
        double stepLength = samplesPerBeat * beats;
        if (!(stepLength > 0.0))
            stepLength = samplesPerBeat * 0.25;

        // If the host stands still or gives no usable position, the running clock takes over.
        if (advancing && std::isfinite (hostQuarterNotePosition))
            runHostSynced (blockStart, numSamples, samplesPerBeat, beats, stepLength);
        else
            runFreeRunning (blockStart, numSamples, stepLength);
    }

    flushBlockEvents (intermediate, blockEvents, blockStart, numSamples);
}

void Arpeggiator::followNotes (const juce::MidiBuffer& input, int numSamples) noexcept
{
    heldEmptyAtBlockStart = heldNotes.empty();
    firstNoteArrived = false;
    // The offset from which keys are available: 0 if some were already held, otherwise the block's
    // end until a note-on below sets it.
    firstNoteTime = heldEmptyAtBlockStart ? (double)numSamples : 0.0;

    for (const auto metadata : input)
    {
        const auto message = metadata.getMessage();
        if (message.isNoteOn())
        {
            const int note = message.getNoteNumber();
            const bool wasEmpty = heldNotes.empty();
            // The list stays sorted and free of duplicates, which the cursor order relies on. A
            // repeated note-on changes nothing, while a new key restarts the pattern from the
            // lowest note.
            const auto at = std::lower_bound (heldNotes.begin(), heldNotes.end(), note);
            if (at == heldNotes.end() || *at != note)
            {
                heldNotes.insert (at, note);
                randomOrder.clear();
                noteCursor = 0;
                goingUp = true;
            }
            if (wasEmpty && !heldNotes.empty())
            {
                firstNoteTime = (double)std::clamp (metadata.samplePosition, 0, std::max (numSamples - 1, 0));
                firstNoteArrived = true;
            }
        }
        else if (message.isNoteOff())
        {
            const int note = message.getNoteNumber();
            const auto at = std::lower_bound (heldNotes.begin(), heldNotes.end(), note);
            if (at != heldNotes.end() && *at == note)
                heldNotes.erase (at);
            randomOrder.clear();
            if (heldNotes.empty())
                resetGrid();
            else
                noteCursor = std::clamp (noteCursor, 0, std::max ((int)heldNotes.size() * octaves, 1) - 1);
        }
    }
}

void Arpeggiator::runFreeRunning (double blockStart, int numSamples, double stepLength) noexcept
{
    if (nextStepTime < 0.0)
        nextStepTime = blockStart;

    const double blockEnd = blockStart + numSamples;
    while (nextStepTime < blockEnd)
    {
        if (stepOn[(size_t)stepIndex])
            triggerStep (stepIndex, nextStepTime, blockStart, numSamples, stepLength);

        // Swing lengthens even steps and shortens odd ones by the same amount, so a pair keeps its
        // length: 6000 samples at swing 0.25 become 7500 and 4500. Steps that are switched off
        // still take their time.
        double increment = stepLength * (stepIndex % 2 == 0 ? 1.0 + swing : 1.0 - swing);
        // With a swing of 1 an odd step would have no length; one sample keeps the loop moving
        // towards the block's end.
        if (!(increment > 0.0))
            increment = 1.0;
        nextStepTime += increment;
        stepIndex = (stepIndex + 1) % kNumSteps;
        if (!std::isfinite (nextStepTime) || nextStepTime < 0.0)
            break;
    }
}

void Arpeggiator::runHostSynced (double blockStart, int numSamples, double samplesPerBeat, double beats,
                                 double stepLength) noexcept
{
    const double q = hostQuarterNotePosition;
    // The margin absorbs rounding in the host's position. After a real step back, as in a loop,
    // the last step is forgotten so that it can play again.
    const bool wentBack = std::isfinite (lastHostQuarterNotePosition) && q < lastHostQuarterNotePosition - 1.0e-9;
    if (wentBack)
        lastHostStep = kNoHostStep;

    const double n = (double)numSamples;
    const double tolerance = std::min (0.001 * sampleRate, stepLength / 32.0);
    const bool lateStart = resyncRequest || wentBack;
    // Sample offset of grid step i from the block's start, with odd steps delayed by the swing.
    // With 24000 samples per beat, 0.25 beats per step, swing 0.2 and q = 1.0, step 5 lies at
    // 24000 * (1.25 + 0.05 - 1.0) = 7200.
    auto offsetOf = [&] (int64_t i)
    { return samplesPerBeat * (beats * (double)i + (isOdd (i) ? beats * swing : 0.0) - q); };

    // Two extra steps on either side cover swung steps and those just passed; the tests in the
    // loop discard what doesn't belong.
    const auto first = (int64_t)std::floor (q / beats) - 2;
    const auto last = (int64_t)std::ceil ((q + n / samplesPerBeat) / beats) + 2;
    for (int64_t i = first; i <= last; ++i)
    {
        const double x = offsetOf (i);
        if (!(x < n))
            continue;
        // A step counts if it lies in the block, with half a sample for rounding, if it has just
        // passed when the first key arrives, or if the host started or jumped and it lies up to
        // about one block back.
        const bool taken = x >= -0.5 ||
                           (std::abs (x) <= tolerance && heldEmptyAtBlockStart && firstNoteArrived) ||
                           (std::abs (x) <= n + 0.5 && lateStart);
        if (!taken)
            continue;

        double time = std::max (x, 0.0);
        // A key slightly behind the grid still gets its step. With a tolerance of 48 samples and a
        // step at 100, a key at 130 plays at 130, while one at 200 misses that step.
        if (firstNoteTime > time + 0.5)
        {
            if (firstNoteTime - time > tolerance)
                continue;
            time = firstNoteTime;
        }
        // The margins above let neighbouring blocks both accept a step near their border; this
        // plays it once.
        if (i == lastHostStep)
            continue;

        stepIndex = stepOfGridIndex (i);
        if (stepOn[(size_t)stepIndex])
            triggerStep (stepIndex, blockStart + time, blockStart, numSamples, stepLength);
        stepIndex = (stepIndex + 1) % kNumSteps;
        lastHostStep = i;
        // Lets runFreeRunning carry on from the next grid step if the host stops.
        nextStepTime = blockStart + offsetOf (i + 1);
    }
    lastHostQuarterNotePosition = q;
}

void Arpeggiator::triggerStep (int step, double time, double blockStart, int numSamples, double stepLength) noexcept
{
    const int held = (int)heldNotes.size();
    const int count = held * octaveCount();
    if (count < 1)
        return;
    // A step whose note-on, note-off and record would not all fit is skipped.
    if (!hasRoom (blockEvents, 2) || !hasRoom (pendingNoteOffs, 1) || !hasRoom (triggeredSteps, 1))
        return;

    currentStep = step;
    const auto velocity = (juce::uint8)std::clamp ((int)std::round (stepVelocity[(size_t)step] * 127.0f), 0, 127);
    const int index = getNoteIndexToPlay (count);
    // The remainder picks the key and the quotient the octave: with keys 60, 64, 67 over two
    // octaves, index 4 is 64 + 12 = 76. The last remainder wraps notes above 127, so 132 becomes
    // 4.
    const int note = (heldNotes[(size_t)(index % held)] + 12 * ((index / held) % octaveCount())) % 128;

    blockEvents.push_back (ScheduledMidiEvent::noteOn (note, velocity, time));
    const auto position = std::clamp ((int)std::floor (time - blockStart), 0, std::max (numSamples - 1, 0));
    triggeredSteps.push_back ({step, note, velocity, position, time});

    // Both gates scale the unswung step length: 0.5 * 0.8 * 6000 gives 2400 samples. The minimum
    // of one sample keeps the note-off behind its note-on.
    emitOrQueueNoteOff (note, time + std::max ((double)(stepGate[(size_t)step] * gate) * stepLength, 1.0),
                        blockStart, numSamples);
    advanceNoteCursor (count);
}

void Arpeggiator::emitOrQueueNoteOff (int note, double time, double blockStart, int numSamples) noexcept
{
    if (time < blockStart + numSamples)
        blockEvents.push_back (ScheduledMidiEvent::noteOff (note, std::max (time, blockStart)));
    else
        pendingNoteOffs.push_back ({(juce::uint8)note, time});
}

int Arpeggiator::getNoteIndexToPlay (int count) noexcept
{
    if (count < 1)
        return 0;
    if (mode != Random)
        return std::clamp (noteCursor, 0, count - 1);

    if ((size_t)count > randomOrder.capacity())
        return std::clamp (noteCursor, 0, count - 1); // beyond any held range: play in order
    // followNotes empties the order when the keys change, and another octave count changes count;
    // either leads to a new shuffle here.
    if ((int)randomOrder.size() != count)
        rebuildRandomOrder (count);
    return std::clamp (randomOrder[(size_t)std::clamp (noteCursor, 0, count - 1)], 0, count - 1);
}

void Arpeggiator::advanceNoteCursor (int count) noexcept
{
    // With a single note the UpDown case would compute count - 2 = -1.
    if (count <= 1)
    {
        noteCursor = 0;
        return;
    }

    switch (mode)
    {
    case Up:
        noteCursor = (noteCursor + 1) % count;
        break;
    case Down:
        noteCursor = (noteCursor == 0 ? count : noteCursor) - 1;
        break;
    // The end notes are not repeated: four notes run 0 1 2 3 2 1 0 1.
    case UpDown:
        if (goingUp)
        {
            if (noteCursor < count - 1)
                ++noteCursor;
            else
            {
                goingUp = false;
                noteCursor = count - 2;
            }
        }
        else
        {
            if (noteCursor > 0)
                --noteCursor;
            else
            {
                goingUp = true;
                noteCursor = 1;
            }
        }
        break;
    case Random:
        noteCursor = (noteCursor + 1) % count;
        // A pass plays each note once before the next shuffle.
        if (noteCursor == 0)
            rebuildRandomOrder (count);
        break;
    default:
        break;
    }
}

void Arpeggiator::rebuildRandomOrder (int count) noexcept
{
    // At most 128 keys over 4 octaves: the reserved storage holds them all.
    randomOrder.resize ((size_t)std::clamp (count, 0, (int)randomOrder.capacity()));
    for (size_t j = 0; j < randomOrder.size(); ++j)
        randomOrder[j] = (int32_t)j;
    // Swaps each position with itself or a later one; the last has no later partner and is left
    // out. With four entries, j = 1 draws 0 to 2 and so reaches positions 1 to 3.
    for (int j = 0; j + 1 < (int)randomOrder.size(); ++j)
    {
        std::uniform_int_distribution<int> pick (0, (int)randomOrder.size() - 1 - j);
        const int r = pick (randomEngine);
        if (r != 0)
            std::swap (randomOrder[(size_t)j], randomOrder[(size_t)(j + r)]);
    }
}
