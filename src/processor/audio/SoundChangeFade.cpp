#include "processor/audio/SoundChangeFade.h"

#include "core/SanitizedBuild.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
// How long the message thread waits for the silence at most: the fade and the blocks it spans
// as a device asks for them, and a busy machine's lateness beyond that (longer in a build that
// a sanitizer slows down).
constexpr double kPatienceSeconds = 0.25 * orlune::kSanitizedSlowdown;
// A thread whose blocks stopped coming for this long (or four blocks, if longer) renders no more.
constexpr double kStoppedAfterSeconds = 0.1 * orlune::kSanitizedSlowdown;

juce::int64 ticksOf (double seconds) noexcept
{
    return (juce::int64)(seconds * (double)juce::Time::getHighResolutionTicksPerSecond());
}
} // namespace

bool SoundChangeFade::fadeOut()
{
    const auto serial = requested.fetch_add (1, std::memory_order_acq_rel) + 1;
    const auto start = juce::Time::getHighResolutionTicks();
    const auto patience = ticksOf (kFadeSeconds + kPatienceSeconds) + 4 * blockTicks.load (std::memory_order_relaxed);
    const auto silenced = [&] { return silencedFor.load (std::memory_order_acquire) == serial; };
    while (!silenced() && audioThreadRenders() && juce::Time::getHighResolutionTicks() - start < patience)
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    const bool done = silenced();
    // Not silent in time (a thread that renders late on a busy machine, a stalled device): the
    // change is written now, and a block that renders while it is may play the two sounds at
    // once. The audio thread silences such a block.
    if (!done)
        abandoned.store (serial, std::memory_order_release);
    return done;
}

void SoundChangeFade::changeDone() noexcept
{
    written.store (requested.load (std::memory_order_acquire), std::memory_order_release);
}

bool SoundChangeFade::audioThreadRenders() const noexcept
{
    const auto thread = renderingThread.load (std::memory_order_acquire);
    if (thread == nullptr || thread == juce::Thread::getCurrentThreadId())
        return false;
    const auto quiet = juce::Time::getHighResolutionTicks() - lastBlockTicks.load (std::memory_order_acquire);
    return quiet < std::max (ticksOf (kStoppedAfterSeconds), 4 * blockTicks.load (std::memory_order_relaxed));
}

void SoundChangeFade::prepare (double sampleRate, int maximumBlockSize)
{
    notes.ensureSize (4096);
    fadeSamples = std::max (1, (int)std::lround (kFadeSeconds * sampleRate));
    gainStep = 1.0f / (float)fadeSamples;
    blockTicks.store (ticksOf (maximumBlockSize / std::max (sampleRate, 1.0)), std::memory_order_relaxed);
    stopped();

    // A change asked for before counts as faded: nothing plays yet.
    phase = Phase::plays;
    answered = requested.load (std::memory_order_acquire);
    silencedFor.store (answered, std::memory_order_release);
    silent.store (false, std::memory_order_relaxed);
    fadeLeft = 0;
    declickLeft = 0;
    lastSample = {};
    heldCount = 0;
}

void SoundChangeFade::stopped() noexcept
{
    renderingThread.store (nullptr, std::memory_order_release);
}

SoundChangeFade::BlockPlan SoundChangeFade::beginBlock (int) noexcept
{
    renderingThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_release);
    lastBlockTicks.store (juce::Time::getHighResolutionTicks(), std::memory_order_release);

    BlockPlan plan;
    const auto asked = requested.load (std::memory_order_acquire);
    switch (phase)
    {
        case Phase::plays:
            if (asked == answered)
                break;
            answered = asked;
            if (written.load (std::memory_order_acquire) == asked)
            {
                // Made while no block ran: the notes it left behind end now, and the last sample
                // falls to zero rather than stepping there.
                plan.endNotes = true;
                declickLeft = fadeSamples;
                declickFrom = lastSample;
            }
            else
            {
                phase = Phase::fadesOut;
                fadeLeft = fadeSamples;
            }
            break;

        case Phase::fadesOut:
            // A newer change joins the fade under way.
            answered = asked;
            break;

        case Phase::silent:
            if (asked != answered)
            {
                answered = asked;
                silencedFor.store (asked, std::memory_order_release);
            }
            plan.endNotes = true;
            if (written.load (std::memory_order_acquire) == answered)
            {
                phase = Phase::plays;
                silent.store (false, std::memory_order_relaxed);
                plan.replayHeldNoteOns = true;
            }
            else
            {
                plan.holdNoteOns = true;
            }
            break;
    }
    return plan;
}

void SoundChangeFade::endBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    const int length = buffer.getNumSamples();
    const int channels = std::min (buffer.getNumChannels(), (int)lastSample.size());
    if (length <= 0 || channels <= 0)
        return;

    // The message thread stopped waiting for this change's silence and writes the new sound
    // while this block rendered (it took up the change late, or fades it still): the block falls
    // from the last sample heard to zero instead, and the output stays silent until the change
    // is written.
    const auto asked = requested.load (std::memory_order_acquire);
    if (phase != Phase::silent && abandoned.load (std::memory_order_acquire) == asked
        && (phase == Phase::fadesOut || answered != asked))
    {
        phase = Phase::silent;
        answered = asked;
        fadeLeft = 0;
        declickLeft = fadeSamples;
        declickFrom = lastSample;
        silent.store (true, std::memory_order_relaxed);
        silencedFor.store (asked, std::memory_order_release);
    }

    switch (phase)
    {
        case Phase::plays:
            fallFromLastSample (buffer, length, channels);
            break;

        case Phase::fadesOut:
        {
            for (int i = 0; i < length; ++i)
            {
                fadeLeft = std::max (0, fadeLeft - 1);
                const float g = (float)fadeLeft * gainStep;
                for (int ch = 0; ch < channels; ++ch)
                    buffer.getWritePointer (ch)[i] *= g;
            }
            for (int ch = channels; ch < buffer.getNumChannels(); ++ch)
                buffer.clear (ch, 0, length);
            if (fadeLeft == 0)
            {
                // Silent from here on: the message thread may write the new sound; the next
                // block ends the old notes before it renders.
                phase = Phase::silent;
                silent.store (true, std::memory_order_relaxed);
                silencedFor.store (answered, std::memory_order_release);
            }
            break;
        }

        case Phase::silent:
            buffer.clear();
            fallFromLastSample (buffer, length, channels);
            break;
    }

    for (int ch = 0; ch < channels; ++ch)
        lastSample[(size_t)ch] = buffer.getSample (ch, length - 1);
}

void SoundChangeFade::fallFromLastSample (juce::AudioBuffer<float>& buffer, int length, int channels) noexcept
{
    if (declickLeft <= 0)
        return;
    const int count = std::min (declickLeft, length);
    for (int ch = 0; ch < channels; ++ch)
    {
        auto* x = buffer.getWritePointer (ch);
        const float from = declickFrom[(size_t)ch];
        for (int i = 0; i < count; ++i)
            x[i] += from * (float)(declickLeft - 1 - i) * gainStep;
    }
    declickLeft -= count;
}

void SoundChangeFade::holdNoteOn (const juce::MidiMessage& noteOn) noexcept
{
    cancelHeldNoteOn (noteOn.getChannel(), noteOn.getNoteNumber());
    if (heldCount < kMaxHeldNoteOns)
        held[(size_t)heldCount++] = {noteOn.getChannel(), noteOn.getNoteNumber(), noteOn.getVelocity()};
}

void SoundChangeFade::cancelHeldNoteOn (int channel, int note) noexcept
{
    for (int i = 0; i < heldCount; ++i)
        if (held[(size_t)i].channel == channel && held[(size_t)i].note == note)
        {
            std::copy (held.begin() + i + 1, held.begin() + heldCount, held.begin() + i);
            --heldCount;
            return;
        }
}

const juce::MidiBuffer& SoundChangeFade::notesToPlay (const juce::MidiBuffer& played, BlockPlan plan) noexcept
{
    if (!plan.holdNoteOns && !plan.replayHeldNoteOns)
        return played;

    notes.clear();
    if (plan.replayHeldNoteOns)
    {
        for (int i = 0; i < heldCount; ++i)
        {
            const auto& key = held[(size_t)i];
            notes.addEvent (juce::MidiMessage::noteOn (key.channel, key.note, key.velocity), 0);
        }
        heldCount = 0;
    }
    for (const auto event : played)
    {
        const auto message = event.getMessage();
        if (plan.holdNoteOns)
        {
            if (message.isNoteOn())
            {
                holdNoteOn (message);
                continue;
            }
            if (message.isNoteOff())
                cancelHeldNoteOn (message.getChannel(), message.getNoteNumber());
            else if (message.isAllNotesOff() || message.isAllSoundOff())
                heldCount = 0;
        }
        notes.addEvent (event.data, event.numBytes, event.samplePosition);
    }
    return notes;
}
