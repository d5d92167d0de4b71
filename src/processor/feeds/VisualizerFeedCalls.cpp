// The processor's side of the feeds the interface polls: the performance telemetry of the
// played MIDI, and the tables the display waveforms draw, resolved and published on the
// message thread. The rest forwards to the feeds component.
#include "processor/feeds/VisualizerFeedCalls.h"

#include "dsp/fx/ParallaxTelemetry.h"
#include "dsp/fx/RerareraTelemetry.h"
#include "processor/FeatureCalls.h"
#include "processor/PluginProcessor.h"
#include "processor/feeds/VisualizerFeeds.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"

#include <cmath>

// Follows one MIDI message into the performance telemetry and, for controller 1, the mod wheel
// as a modulation source. The audio block calls it for every message it plays; the on-screen
// keyboard's senders call it on the message thread.
void VisualizerFeedCalls::updatePerformanceTelemetryFromMidiMessage (const juce::MidiMessage& message) noexcept
{
    auto& processor = processorOf (*this);
    if (processor.performanceTelemetry.follow (message))
        processor.globalModulation.setModWheel (processor.performanceTelemetry.getModWheel());
}

const PerformanceTelemetry& VisualizerFeedCalls::getPerformanceTelemetry() const noexcept
{
    return processorOf (*this).performanceTelemetry;
}

const VisualizerFeeds& VisualizerFeedCalls::getVisualizerFeeds() const noexcept
{
    return *processorOf (*this).visualizerFeeds;
}

// The table the oscillator's display waveform draws: in Dedav mode its Dedav table (empty for
// an oscillator number other than 1 or 2), else its mutated table while it plays one, else
// the table its OSCn_WT_TABLE slot holds (empty without the parameter). The caller holds
// getWavetableSetsMutex().
std::shared_ptr<const WavetableSet> VisualizerFeedCalls::resolveVisualizerWavetableSetForOsc_NoLock (int osc) const
{
    const auto& processor = processorOf (*this);
    const auto k = (size_t)(osc == 1 ? 0 : 1);
    const auto* forgeMode = processor.forgeModeParameters[k];
    if (forgeMode != nullptr && forgeMode->load() > 0.5f)
        return osc == 1 || osc == 2 ? processor.forgeTables().getForgeWavetableForOsc_NoLock (osc) : nullptr;

    if (auto mutated = processor.wavetableMutation().getPlayedMutatedWavetable_NoLock ((int)k + 1))
        return mutated;

    int index = -1;
    if (const auto* table = processor.wavetableTableParameters[k]; table != nullptr)
        if (const float value = table->load(); std::isfinite (value))
            index = (int)std::clamp (value, -1.0e6f, 1.0e6f) - 1;
    return processor.getWavetableSet (index);
}

// Hands the audio block the tables the display waveforms draw now. Wherever the voices'
// tables change; any thread but the audio thread.
void VisualizerFeedCalls::publishVisualizerWavetables()
{
    auto& processor = processorOf (*this);
    // Resolved and published under the lock, so two threads publishing at once leave the
    // newer choice in place.
    const juce::ScopedLock lock (processor.wavetableSetsMutex);
    processor.visualizerFeeds->publishTables_NoLock (
        {resolveVisualizerWavetableSetForOsc_NoLock (1), resolveVisualizerWavetableSetForOsc_NoLock (2)});
}

// The feeds' step at the end of each audio block. Audio thread (benchmarks run it alone).
void VisualizerFeedCalls::runVisualizerFeeds (double tempo) noexcept
{
    auto& processor = processorOf (*this);
    processor.visualizerFeeds->run (tempo, *processor.zuzorudivEngine);
}

void VisualizerFeedCalls::getVisualizerWaveformForOsc (int osc, juce::AudioBuffer<float>& out) const
{
    processorOf (*this).visualizerFeeds->copyWaveform (osc, out);
}

bool VisualizerFeedCalls::getParallaxTelemetry (ORLUNE::Visualization::ParallaxTelemetry& telemetry)
{
    return VisualizerFeeds::readParallaxTelemetry (processorOf (*this).zuzorudivEngine.get(), telemetry);
}

bool VisualizerFeedCalls::getRerareraTelemetry (ORLUNE::Visualization::RerareraTelemetry& telemetry)
{
    return VisualizerFeeds::readRerareraTelemetry (processorOf (*this).zuzorudivEngine.get(), telemetry);
}
