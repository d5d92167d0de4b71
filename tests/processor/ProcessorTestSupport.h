#pragma once

#include "processor/PluginProcessor.h"
#include "processor/forge/ForgeJobQueues.h"
#include "processor/forge/ForgeTables.h"
#include "support/MessagePump.h"
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace orlune::test
{
// Sets a parameter to a raw (denormalised) value, notifying its listeners.
inline void setRaw (MirewhelpAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The session blob the host would store now.
inline juce::MemoryBlock sessionBlob (MirewhelpAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

// Restores the sound from `state` as a preset load does: inside its own transaction, through
// the canonical restore. True when the restore completed.
inline bool restore (MirewhelpAudioProcessor& processor, const juce::ValueTree& state)
{
    juce::MemoryBlock blob;
    if (auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, blob);
    const auto token = processor.beginStateAuthorityTransaction (MirewhelpAudioProcessor::StateAuthorityTransactionKind::PresetLoad);
    const bool restored = processor.applyCanonicalStateRestoreSubstep (blob.getData(), (int)blob.getSize(), token);
    processor.finishStateAuthorityTransaction (token);
    return restored;
}

// The sequence of the Key Seal runtime the audio thread would read now (the calling thread
// stands in for it); 0 before the first publication.
inline std::uint64_t publishedKeySealSequence (MirewhelpAudioProcessor& processor)
{
    auto& publication = processor.keySealWiring().getPublication();
    const auto* record = publication.acquireReader();
    const auto sequence = record != nullptr ? record->sequence : 0;
    publication.releaseReader (record);
    return sequence;
}

inline void useAnalogueEngines (MirewhelpAudioProcessor& processor)
{
    setRaw (processor, "OSC1_ENGINE_TYPE", 0.0f);
    setRaw (processor, "OSC2_ENGINE_TYPE", 0.0f);
}

// Renders numSamples through processBlock in blocks of blockSize; `events` are stamped
// relative to the first sample. Returns the output.
inline juce::AudioBuffer<float> render (MirewhelpAudioProcessor& processor, int numSamples, int blockSize,
                                        const juce::MidiBuffer& events = {})
{
    juce::AudioBuffer<float> out (2, numSamples);
    juce::AudioBuffer<float> block (2, blockSize);
    for (int done = 0; done < numSamples; done += blockSize)
    {
        const int n = std::min (blockSize, numSamples - done);
        juce::MidiBuffer midi;
        for (const auto e : events)
            if (e.samplePosition >= done && e.samplePosition < done + n)
                midi.addEvent (e.getMessage(), e.samplePosition - done);
        block.setSize (2, n, false, false, true);
        processor.processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, done, block, ch, 0, n);
    }
    return out;
}
// Waits (up to a minute of the plain build) until the Dedav worker's queues satisfy `done`; the
// worker runs on its own, the processor's timer does not (tests call runGenerationTimerStep
// themselves).
inline bool waitForGenerationWorker (MirewhelpAudioProcessor& processor,
                                     const std::function<bool (const MirewhelpAudioProcessor::ForgeJobCounts&)>& done)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + wallClockLimit (60.0) * 1000.0;
    while (!done (processor.forgeTables().getForgeJobCounts()))
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;
        juce::Thread::sleep (2);
    }
    return true;
}

// Waits until the worker has nothing left to do and `completed` Dedav renders wait for the timer.
inline bool waitForForgeRenders (MirewhelpAudioProcessor& processor, int completed)
{
    return waitForGenerationWorker (processor,
                                    [completed] (const auto& c)
                                    { return c.pendingForge == 0 && !c.workerBusy && c.completedForge == completed; });
}

// Runs the message loop (the calling thread is the message thread) until the sound has settled:
// every message posted before the call delivered, then nothing left that the last change of the
// sound finishes on its own (MirewhelpAudioProcessor::soundStillSettling: a load's deferred end,
// Dedav renders, table and envelope changes for the timer, a ZOZ flux without its first table).
// A running ZOZ flux counts as settled. False when it has not settled within the limit, which
// grows as the build's other wall-clock limits do.
inline bool settle (MirewhelpAudioProcessor& processor, double plainBuildSeconds = 30.0)
{
    const auto limitMs = (int)(wallClockLimit (plainBuildSeconds) * 1000.0);
    return pumpPostedMessages (limitMs)
           && pumpMessagesUntil ([&processor] { return !processor.soundStillSettling(); }, limitMs);
}
} // namespace orlune::test
