/*
 * Plays a processor at the pace of a sound card on a thread of its own, while the thread that made
 * the object drives it through the message loop. Requests cross in one atomic: ask() waits for it
 * to be 0, fills the note list and stores the kind; run() reads the kind, uses the notes and
 * stores 0. The recording may be read once stop() has joined the thread.
 */
#include "support/RealtimeRender.h"

#include "support/AllocationCounter.h"
#include "support/MessagePump.h"

#include <chrono>
#include <cmath>

namespace orlune::test
{
RealtimeRender::RealtimeRender (juce::AudioProcessor& processorToRender, double seconds, double sampleRate,
                                int blockSize)
    : processor (processorToRender), rate (sampleRate), block (blockSize)
{
    // Rounded up to whole blocks: 0.1 s at 48 kHz in blocks of 512 is 9.375, so 10 blocks or 5120
    // frames.
    const auto blocks = (int)std::ceil (seconds * sampleRate / blockSize);
    take.setSize (2, blocks * blockSize);
    take.clear();
    midi.ensureSize (4096);
    requestedNotes.reserve (128);
}

RealtimeRender::~RealtimeRender()
{
    stop();
}

void RealtimeRender::start()
{
    // An earlier thread must have been stopped first: assigning over a joinable std::thread ends
    // the program.
    stopRequested.store (false);
    audio = std::thread ([this] { run(); });
}

void RealtimeRender::stop()
{
    stopRequested.store (true);
    if (audio.joinable())
        audio.join();
}

void RealtimeRender::ask (int kind, std::vector<int> notes)
{
    // The audio thread takes one request at a time.
    pumpMessagesUntil ([this] { return request.load() == 0 || !audio.joinable(); }, 10000);
    requestedNotes = std::move (notes);
    // Stored last: the audio thread reads the notes as soon as it sees a kind other than 0.
    request.store (kind);
}

void RealtimeRender::strike (std::vector<int> notes)
{
    ask (1, std::move (notes));
}

void RealtimeRender::release (std::vector<int> notes)
{
    ask (2, std::move (notes));
}

void RealtimeRender::sustain (bool down)
{
    ask (down ? 3 : 4, {});
}

bool RealtimeRender::waitUntilRendered (std::int64_t frames, int timeoutMs)
{
    // Capped at the recording's length, which run() cannot pass.
    const auto full = (std::int64_t)take.getNumSamples();
    return pumpMessagesUntil ([&] { return rendered() >= std::min (frames, full); }, timeoutMs);
}

void RealtimeRender::run()
{
    using Clock = std::chrono::steady_clock;
    const auto blockTime = std::chrono::duration<double> (block / rate);
    // Start times count from this one instant, so lateness does not add up: block 3 is due 32 ms
    // after it.
    const auto begin = Clock::now();
    juce::AudioBuffer<float> out (2, block);

    for (int index = 0; !stopRequested.load() && (index + 1) * block <= take.getNumSamples(); ++index)
    {
        // A sound card asks for the next block once the one before has played.
        std::this_thread::sleep_until (begin + std::chrono::duration_cast<Clock::duration> (blockTime * index));

        midi.clear();
        if (const auto kind = request.load(); kind != 0)
        {
            // Pedal requests carry no notes, so the loop below adds nothing for them.
            if (kind >= 3)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, kind == 3 ? 127 : 0), 0);
            for (const auto note : requestedNotes)
                midi.addEvent (kind == 1 ? juce::MidiMessage::noteOn (1, note, (juce::uint8)100)
                                         : juce::MidiMessage::noteOff (1, note),
                               0);
            // Cleared after the notes are read, because ask() may then replace the list.
            request.store (0);
        }

        {
            // As the standalone player calls it: under the processor's callback lock.
            const juce::ScopedLock callback (processor.getCallbackLock());
            const ScopedAllocationCount heap;
            processor.processBlock (out, midi);
            heapCallCount.fetch_add (heap.count());
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* samples = out.getReadPointer (std::min (ch, out.getNumChannels() - 1));
            for (int i = 0; i < block; ++i)
            {
                if (!std::isfinite (samples[i]))
                    nonFinite.fetch_add (1);
                take.setSample (ch, index * block + i, samples[i]);
            }
        }
        // Published after the block's samples are in the recording.
        framesRendered.store ((std::int64_t)(index + 1) * block);
    }
}
} // namespace orlune::test
