// What the interface's wavetable atlas and oscillator displays read of the processor: the
// per-oscillator atlas preview cache and table names.
#include "processor/PluginProcessor.h"

#include "processor/assets/WavetableCatalog.h"

bool MirewhelpAudioProcessor::rebuildAtlasPreviewCache_NoLock (int osc,
                                                              const std::shared_ptr<const WavetableSet>& table)
{
    const auto k = (size_t)(osc == 1 ? 0 : 1);
    auto& cache = atlasPreviewCaches[k];
    if (cache.isCurrentFor (osc, table))
        return true;

    const auto* forgeMode = forgeModeParameters[k];
    const char* label = forgeMode != nullptr && forgeMode->load() > 0.5f ? "Dedav"
                        : wavetableIsMutated[k].load()                   ? "Mutation"
                                                                         : "Library";
    return cache.rebuild (osc, table, label);
}

const ORLUNE::AtlasPreviewCache& MirewhelpAudioProcessor::getAtlasPreviewCache_NoLock (int osc) const noexcept
{
    return atlasPreviewCaches[osc == 1 ? 0 : 1];
}

juce::String MirewhelpAudioProcessor::getWavetableSetName (int index) const
{
    const juce::ScopedLock lock (wavetableSetsMutex);
    if (index < 0 || index >= wavetableCatalog.getNumSets())
        return "Unknown";
    const auto set = wavetableCatalog.getSet (index + 1);
    return set != nullptr ? juce::String (set->name) : juce::String ("Unknown");
}
