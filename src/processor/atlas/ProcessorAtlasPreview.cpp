// What the interface's wavetable atlas and oscillator displays read of the processor: the
// per-oscillator atlas preview cache (forwarded to its AtlasPreviews) and table names.
#include "processor/PluginProcessor.h"

#include "processor/assets/WavetableCatalog.h"
#include "processor/assets/WavetableLibrary.h"
#include "processor/atlas/AtlasPreviews.h"

// The caller holds getWavetableSetsMutex() for this call and while it reads the cache.
bool MirewhelpAudioProcessor::rebuildAtlasPreviewCache_NoLock (int osc,
                                                              const std::shared_ptr<const WavetableSet>& table)
{
    return atlasState->rebuildAtlasPreviewCache_NoLock (osc, table);
}

// The name of loaded set `index` (slot - 1); "Unknown" outside the list. Any thread.
juce::String MirewhelpAudioProcessor::getWavetableSetName (int index) const
{
    const juce::ScopedLock lock (wavetableSetsMutex);
    if (index < 0 || index >= wavetableLibrary->getCatalog().getNumSets())
        return "Unknown";
    const auto set = wavetableLibrary->getCatalog().getSet (index + 1);
    return set != nullptr ? juce::String (set->name) : juce::String ("Unknown");
}
