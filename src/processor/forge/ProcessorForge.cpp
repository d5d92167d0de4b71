// The processor's Dedav calls, forwarded to its ForgeTables, and the generation steps of its
// timer.
#include "processor/PluginProcessor.h"

#include "processor/forge/ForgeTables.h"
#include "processor/mutation/ZOZFlux.h"

int MirewhelpAudioProcessor::requestForgeWavetableUpdateFromPreset (const ORLUNE::OrluneForgePreset& preset,
                                                                     int target)
{
    return forgeState->requestForgeWavetableUpdateFromPreset (preset, target);
}

void MirewhelpAudioProcessor::updateForgeWavetable (std::shared_ptr<const WavetableSet> table, int target)
{
    forgeState->updateForgeWavetable (std::move (table), target);
}

void MirewhelpAudioProcessor::updateForgeWavetable (const juce::AudioBuffer<float>& buffer, int target)
{
    forgeState->updateForgeWavetable (buffer, target);
}

void MirewhelpAudioProcessor::updateForgeJSON (int target, const juce::String& json)
{
    forgeState->updateForgeJSON (target, json);
}

void MirewhelpAudioProcessor::syncForgeFromStateForOsc (int osc)
{
    forgeState->syncForgeFromStateForOsc (osc);
}

bool MirewhelpAudioProcessor::loadUserForgePreset (const juce::File& file, int osc)
{
    return forgeState->loadUserForgePreset (file, osc);
}

void MirewhelpAudioProcessor::runGenerationTimerStep()
{
    std::optional<ORLUNE::ZOZFluxJob> zozFluxJob;
    if (forgeState->installFinishedRender (zozFluxJob))
        sendChangeMessage();

    if (zozFluxJob.has_value())
        zozFluxState->installZOZFluxResult (*zozFluxJob);

    zozFluxState->pollBothOscillators();
}
