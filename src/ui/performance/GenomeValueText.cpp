#include "ui/performance/GenomeValueText.h"

#include "processor/PluginProcessor.h"

#include <cmath>

namespace orlune::performance
{
juce::String genomeValueText (const juce::String& parameterId, float value, const WavetableEntryForSlot& entryForSlot)
{
    if (! (parameterId.equalsIgnoreCase ("OSC1_WT_TABLE") || parameterId.equalsIgnoreCase ("OSC2_WT_TABLE"))
        || ! entryForSlot || ! std::isfinite (value))
        return {};
    // Halves go to the even neighbour, as the slot parameter rounds.
    const double nearest = std::nearbyint ((double)value);
    if (nearest < 1.0 || nearest > (double)ORLUNE::WavetableCatalog::kMaxSlots)
        return {};
    const int slot = (int)nearest;
    const auto entry = entryForSlot (slot);
    if (entry.slot != slot)
        return {};
    const auto& source = entry.name.isNotEmpty() ? entry.name : entry.stableId;
    const auto name = source.fromLastOccurrenceOf ("/", false, false).trim();
    if (name.isEmpty())
        return {};
    return entry.missing ? "Missing: " + name : name;
}

std::function<juce::String (const juce::String&, float)> makeGenomeValueText (MirewhelpAudioProcessor& processor)
{
    return [&processor] (const juce::String& parameterId, float value)
    {
        return genomeValueText (parameterId, value,
                                [&processor] (int slot) { return processor.getWavetableCatalogEntryForSlot (slot); });
    };
}
} // namespace orlune::performance
