// What the processor's audio block publishes for the interface, read from its AudioBlockState.
#include "processor/audio/AudioBlockReadoutCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"

#include "dsp/arpeggiator/HeliosController.h"
#include "dsp/voice/SynthVoice.h"

const GlobalModulation& AudioBlockReadoutCalls::getGlobalModulation() const noexcept
{
    return FeatureParts::globalModulation (*this);
}

// Hands out the live buffer and not a copy, so its contents change with the next block.
const juce::AudioBuffer<float>& AudioBlockReadoutCalls::getGlobalSourceBuffer() const noexcept
{
    return FeatureParts::audioBlock (*this).globalSourceBuffer;
}

// The controller is held by pointer and dereferenced without a test, so it must exist before this
// is called.
const HeliosController& AudioBlockReadoutCalls::getHeliosController() const noexcept
{
    return *FeatureParts::heliosController (*this);
}

int AudioBlockReadoutCalls::getCurrentArpStep() const noexcept
{
    return FeatureParts::audioBlock (*this).currentArpStep.load();
}

int AudioBlockReadoutCalls::getArpRateIndex() const noexcept
{
    return FeatureParts::audioBlock (*this).arpRateIndex.load();
}

double AudioBlockReadoutCalls::getHostTempo() const noexcept
{
    return FeatureParts::audioBlock (*this).hostTempo.load();
}

// Relaxed order is enough for a value read on its own; it says nothing about the other values of
// the same block.
double AudioBlockReadoutCalls::getPlayheadSeconds() const noexcept
{
    return FeatureParts::audioBlock (*this).playheadSeconds.load (std::memory_order_relaxed);
}

int AudioBlockReadoutCalls::getLastPlayedNote() const noexcept
{
    return FeatureParts::audioBlock (*this).lastPlayedNote.load();
}

// The count lets a reader notice that the same note was played again, which the note number alone
// cannot show.
uint64_t AudioBlockReadoutCalls::getPlayedNoteCount() const noexcept
{
    return FeatureParts::audioBlock (*this).playedNoteCounter.load();
}

const LevelMeters& AudioBlockReadoutCalls::getLevelMeters() const noexcept
{
    return FeatureParts::audioBlock (*this).levelMeters;
}

bool AudioBlockReadoutCalls::clearClipIndicator() noexcept
{
    return FeatureParts::audioBlock (*this).levelMeters.clearClip();
}

// One generator started from the seed deals out all the others, so the order of the draws is part
// of the result: the voices by index, then the global modulation, the arpeggiator and last the
// process's generator. Another order or number of voices gives different seeds for the same
// argument.
void AudioBlockReadoutCalls::reseedRandomSources (juce::int64 seed)
{
    auto& processor = processorOf (*this);
    juce::Random seeds (seed);
    auto& synth = processor.getSynth();
    // A voice that is not a SynthVoice is skipped without using up a draw.
    for (int v = 0; v < synth.getNumVoices(); ++v)
        if (auto* voice = dynamic_cast<SynthVoice*> (synth.getVoice (v)))
            voice->reseedRandomSources (seeds.nextInt64());
    FeatureParts::globalModulation (*this).reseed (seeds.nextInt64());
    FeatureParts::heliosController (*this)->reseed ((uint32_t)seeds.nextInt());
    // Each note's seed and the rack modules' seeds come from the process's generator; setSeed
    // would not reseed it (it asserts on that generator), assigning a seeded one does.
    juce::Random::getSystemRandom() = juce::Random (seeds.nextInt64());
}
