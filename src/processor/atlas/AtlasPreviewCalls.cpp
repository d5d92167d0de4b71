// What the interface's wavetable atlas and oscillator displays read of the processor: the
// per-oscillator atlas preview cache (forwarded to its AtlasPreviews) and table names.
#include "processor/atlas/AtlasPreviewCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/assets/WavetableLibrary.h"
#include "processor/atlas/AtlasPreviews.h"

namespace ORLUNE
{
AtlasPreviews& AtlasPreviewCalls::atlasPreviews() noexcept
{
    return *FeatureParts::atlasState (*this);
}

const AtlasPreviews& AtlasPreviewCalls::atlasPreviews() const noexcept
{
    return *FeatureParts::atlasState (*this);
}

// The caller holds getWavetableSetsMutex() for this call and while it reads the cache.
bool AtlasPreviewCalls::rebuildAtlasPreviewCache_NoLock (int osc, const std::shared_ptr<const WavetableSet>& table)
{
    return atlasPreviews().rebuildAtlasPreviewCache_NoLock (osc, table);
}

// The name of loaded set `index` (slot - 1); "Unknown" outside the list. Any thread.
juce::String AtlasPreviewCalls::getWavetableSetName (int index) const
{
    const auto& processor = processorOf (*this);
    const juce::ScopedLock lock (FeatureParts::wavetableSetsMutex (*this));
    const auto& catalog = processor.getWavetableLibrary().getCatalog();
    if (index < 0 || index >= catalog.getNumSets())
        return "Unknown";
    const auto set = catalog.getSet (index + 1);
    return set != nullptr ? juce::String (set->name) : juce::String ("Unknown");
}
} // namespace ORLUNE
