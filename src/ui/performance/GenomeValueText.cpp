/*
 * Turns an oscillator's wavetable slot value into the name of its table, keeping the last built
 * text per oscillator so that an unchanged entry costs a lookup and a comparison but no new
 * string.
 */
#include "ui/performance/GenomeValueText.h"

#include "processor/PluginProcessor.h"

#include <cmath>

namespace orlune::performance
{
GenomeValueText::GenomeValueText (EntryForSlot lookup) : entryForSlot (std::move (lookup))
{
}

juce::String GenomeValueText::operator() (const juce::String& parameterId, float value)
{
    const int oscillator = parameterId.equalsIgnoreCase ("OSC1_WT_TABLE")   ? 0
                           : parameterId.equalsIgnoreCase ("OSC2_WT_TABLE") ? 1
                                                                            : -1;
    if (oscillator < 0 || ! entryForSlot || ! std::isfinite (value))
        return {};
    // Halves go to the even neighbour, as the slot parameter rounds.
    const double nearest = std::nearbyint ((double)value);
    // 1.5 becomes slot 2, while 0.5 becomes 0 and gives no text. Checking the range before the
    // cast keeps huge values out of the int conversion.
    if (nearest < 1.0 || nearest > (double)ORLUNE::WavetableCatalog::kMaxSlots)
        return {};
    const int slot = (int)nearest;
    const auto entry = entryForSlot (slot);
    if (entry.slot != slot)
        return {};

    const auto& source = entry.name.isNotEmpty() ? entry.name : entry.stableId;
    auto& last = shown[(size_t)oscillator];
    if (last.text.isEmpty() || last.source != source || last.missing != entry.missing)
    {
        // "Pads/Glass Bell" becomes "Glass Bell"; a source without a slash is kept whole.
        const auto name = source.fromLastOccurrenceOf ("/", false, false).trim();
        last = {source, entry.missing, name.isEmpty() ? juce::String() : (entry.missing ? "Missing: " + name : name)};
    }
    return last.text;
}

std::function<juce::String (const juce::String&, float)> makeGenomeValueText (MirewhelpAudioProcessor& processor)
{
    // The lambda holds a reference, so the processor must outlive the returned function.
    return GenomeValueText ([&processor] (int slot) { return processor.getWavetableCatalogEntryForSlot (slot); });
}
} // namespace orlune::performance
