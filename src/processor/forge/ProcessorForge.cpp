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

// The generation steps of the processor's 16 ms timer: installs at most one finished Dedav
// render (unless a restore made it stale) and one ZOZ-flux result, then polls ZOZ flux for
// oscillator 1 and 2 at the millisecond clock's time.
void MirewhelpAudioProcessor::runGenerationTimerStep()
{
    std::optional<ORLUNE::ZOZFluxJob> zozFluxJob;
    if (forgeState->installFinishedRender (zozFluxJob))
        sendChangeMessage();

    if (zozFluxJob.has_value())
        zozFluxState->installZOZFluxResult (*zozFluxJob);

    zozFluxState->pollBothOscillators();
}
