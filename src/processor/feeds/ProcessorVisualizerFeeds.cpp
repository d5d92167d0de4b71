// The processor's side of the feeds the interface polls: the performance telemetry of the
// played MIDI, and the tables the display waveforms draw, resolved and published on the
// message thread. The rest forwards to the feeds component.
#include "processor/PluginProcessor.h"

#include "dsp/fx/ParallaxTelemetry.h"
#include "dsp/fx/RerareraTelemetry.h"
#include "processor/feeds/VisualizerFeeds.h"
#include "processor/forge/ForgeTables.h"
#include "processor/mutation/WavetableMutation.h"

#include <cmath>

// Follows one MIDI message into the performance telemetry and, for controller 1, the mod wheel
// as a modulation source. The audio block calls it for every message it plays; the on-screen
// keyboard's senders call it on the message thread.
void MirewhelpAudioProcessor::updatePerformanceTelemetryFromMidiMessage (const juce::MidiMessage& message) noexcept
{
    if (performanceTelemetry.follow (message))
        globalModulation.setModWheel (performanceTelemetry.getModWheel());
}

// The table the oscillator's display waveform draws: in Dedav mode its Dedav table (empty for
// an oscillator number other than 1 or 2), else its mutated table while it plays one, else
// the table its OSCn_WT_TABLE slot holds (empty without the parameter). The caller holds
// getWavetableSetsMutex().
std::shared_ptr<const WavetableSet> MirewhelpAudioProcessor::resolveVisualizerWavetableSetForOsc_NoLock (int osc) const
{
    const auto k = (size_t)(osc == 1 ? 0 : 1);
    const auto* forgeMode = forgeModeParameters[k];
    if (forgeMode != nullptr && forgeMode->load() > 0.5f)
        return osc == 1 || osc == 2 ? forgeState->getForgeWavetableForOsc_NoLock (osc) : nullptr;

    if (auto mutated = mutationState->getPlayedMutatedWavetable_NoLock ((int)k + 1))
        return mutated;

    int index = -1;
    if (const auto* table = wavetableTableParameters[k]; table != nullptr)
        if (const float value = table->load(); std::isfinite (value))
            index = (int)std::clamp (value, -1.0e6f, 1.0e6f) - 1;
    return getWavetableSet (index);
}

// Hands the audio block the tables the display waveforms draw now. Wherever the voices'
// tables change; any thread but the audio thread.
void MirewhelpAudioProcessor::publishVisualizerWavetables()
{
    // Resolved and published under the lock, so two threads publishing at once leave the
    // newer choice in place.
    const juce::ScopedLock lock (wavetableSetsMutex);
    visualizerFeeds->publishTables_NoLock (
        {resolveVisualizerWavetableSetForOsc_NoLock (1), resolveVisualizerWavetableSetForOsc_NoLock (2)});
}

// The feeds' step at the end of each audio block. Audio thread (benchmarks run it alone).
void MirewhelpAudioProcessor::runVisualizerFeeds (double tempo) noexcept
{
    visualizerFeeds->run (tempo, *zuzorudivEngine);
}

void MirewhelpAudioProcessor::updateVisualizerBufferForUI (int osc) noexcept
{
    visualizerFeeds->updateVisualizerBufferForUI (osc);
}

void MirewhelpAudioProcessor::getVisualizerWaveformForOsc (int osc, juce::AudioBuffer<float>& out) const
{
    visualizerFeeds->copyWaveform (osc, out);
}

bool MirewhelpAudioProcessor::getParallaxTelemetry (ORLUNE::Visualization::ParallaxTelemetry& telemetry)
{
    return VisualizerFeeds::readParallaxTelemetry (zuzorudivEngine.get(), telemetry);
}

bool MirewhelpAudioProcessor::getRerareraTelemetry (ORLUNE::Visualization::RerareraTelemetry& telemetry)
{
    return VisualizerFeeds::readRerareraTelemetry (zuzorudivEngine.get(), telemetry);
}
