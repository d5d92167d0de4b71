// What the processor's audio block publishes for the interface, read from its AudioBlockState.
#include "processor/audio/AudioBlockReadoutCalls.h"

#include "processor/FeatureCalls.h"
#include "processor/PluginProcessor.h"

const GlobalModulation& AudioBlockReadoutCalls::getGlobalModulation() const noexcept
{
    return processorOf (*this).globalModulation;
}

const juce::AudioBuffer<float>& AudioBlockReadoutCalls::getGlobalSourceBuffer() const noexcept
{
    return processorOf (*this).audioBlock.globalSourceBuffer;
}

const HeliosController& AudioBlockReadoutCalls::getHeliosController() const noexcept
{
    return *processorOf (*this).heliosController;
}

int AudioBlockReadoutCalls::getCurrentArpStep() const noexcept
{
    return processorOf (*this).audioBlock.currentArpStep.load();
}

int AudioBlockReadoutCalls::getArpRateIndex() const noexcept
{
    return processorOf (*this).audioBlock.arpRateIndex.load();
}

double AudioBlockReadoutCalls::getHostTempo() const noexcept
{
    return processorOf (*this).audioBlock.hostTempo.load();
}

double AudioBlockReadoutCalls::getPlayheadSeconds() const noexcept
{
    return processorOf (*this).audioBlock.playheadSeconds.load (std::memory_order_relaxed);
}

int AudioBlockReadoutCalls::getLastPlayedNote() const noexcept
{
    return processorOf (*this).audioBlock.lastPlayedNote.load();
}

uint64_t AudioBlockReadoutCalls::getPlayedNoteCount() const noexcept
{
    return processorOf (*this).audioBlock.playedNoteCounter.load();
}

const LevelMeters& AudioBlockReadoutCalls::getLevelMeters() const noexcept
{
    return processorOf (*this).audioBlock.levelMeters;
}

bool AudioBlockReadoutCalls::clearClipIndicator() noexcept
{
    return processorOf (*this).audioBlock.levelMeters.clearClip();
}
