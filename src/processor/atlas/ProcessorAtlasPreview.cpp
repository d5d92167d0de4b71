// What the interface's wavetable atlas and oscillator displays read of the processor: the
// per-oscillator atlas preview cache (forwarded to its AtlasPreviews) and table names.
#include "processor/PluginProcessor.h"

#include "processor/assets/WavetableCatalog.h"
#include "processor/atlas/AtlasPreviews.h"

bool MirewhelpAudioProcessor::rebuildAtlasPreviewCache_NoLock (int osc,
                                                              const std::shared_ptr<const WavetableSet>& table)
{
    return atlasState->rebuildAtlasPreviewCache_NoLock (osc, table);
}

const ORLUNE::AtlasPreviewCache& MirewhelpAudioProcessor::getAtlasPreviewCache_NoLock (int osc) const noexcept
{
    return atlasState->getAtlasPreviewCache_NoLock (osc);
}

juce::String MirewhelpAudioProcessor::getWavetableSetName (int index) const
{
    const juce::ScopedLock lock (wavetableSetsMutex);
    if (index < 0 || index >= wavetableCatalog.getNumSets())
        return "Unknown";
    const auto set = wavetableCatalog.getSet (index + 1);
    return set != nullptr ? juce::String (set->name) : juce::String ("Unknown");
}
