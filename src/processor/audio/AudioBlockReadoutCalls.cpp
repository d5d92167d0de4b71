// What the processor's audio block publishes for the interface, read from its AudioBlockState.
#include "processor/audio/AudioBlockReadoutCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"

const GlobalModulation& AudioBlockReadoutCalls::getGlobalModulation() const noexcept
{
    return FeatureParts::globalModulation (*this);
}

const juce::AudioBuffer<float>& AudioBlockReadoutCalls::getGlobalSourceBuffer() const noexcept
{
    return FeatureParts::audioBlock (*this).globalSourceBuffer;
}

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

double AudioBlockReadoutCalls::getPlayheadSeconds() const noexcept
{
    return FeatureParts::audioBlock (*this).playheadSeconds.load (std::memory_order_relaxed);
}

int AudioBlockReadoutCalls::getLastPlayedNote() const noexcept
{
    return FeatureParts::audioBlock (*this).lastPlayedNote.load();
}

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
