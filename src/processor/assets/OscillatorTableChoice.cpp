/*
 * Keeps each oscillator's table parameter and stored stable id in step with the catalog. A choice
 * runs from slot to id: the table is loaded, the parameter set and the slot's id stored. A restore
 * first tries the other direction, from the stored id to its slot, and falls back to the
 * parameter's slot.
 */
#include "processor/assets/OscillatorTableChoice.h"

#include "core/ParamIDs.h"
#include "processor/assets/WavetableLibrary.h"
#include "processor/state/restore/StateSyncParameterWrites.h"

#include <algorithm>

namespace orlune::assets
{
namespace
{
const char* tableParameterId (int osc) noexcept
{
    return osc == 1 ? ParamIDs::OSC1_WT_TABLE : ParamIDs::OSC2_WT_TABLE;
}
} // namespace

juce::String OscillatorTableChoice::stableIdForOsc (int osc) const
{
    return WavetableLibrary::getStableIdForOsc (host.apvts.state, osc);
}

void OscillatorTableChoice::setStableIdForOsc (int osc, const juce::String& stableId)
{
    WavetableLibrary::setStableIdForOsc (host.apvts.state, osc, stableId);
}

void OscillatorTableChoice::writeStableIdsInto (juce::ValueTree& state) const
{
    host.library->writeStableIdsInto (state, host.tableParameters);
}

int OscillatorTableChoice::choose (int osc, int slot)
{
    auto& catalog = host.library->getCatalog();
    // With 12 sets, slot 20 becomes 12; an empty catalog still lets slot 1 through.
    const int chosen = std::min (slot, std::max (catalog.getNumSets(), 1));
    // Loading comes first, so a failure leaves the parameter and the stable id as they were.
    if (!catalog.ensureEntryLoaded (chosen))
        return 0;

    const juce::String parameterId = tableParameterId (osc);
    if (auto* table = dynamic_cast<juce::AudioParameterInt*> (host.apvts.getParameter (parameterId)))
    {
        table->beginChangeGesture();
        if (table->get() != chosen)
            table->setValueNotifyingHost (table->convertTo0to1 ((float)chosen));
        table->endChangeGesture();
    }
    else
    {
        orlune::state::setDiscreteParameterByNativeValue (host.apvts, parameterId, (float)chosen);
    }
    // A slot without an id clears the stored one, so an older id cannot win over this choice at
    // the next restore.
    setStableIdForOsc (osc, catalog.getStableIdForSlot (chosen));
    return chosen;
}

void OscillatorTableChoice::followStoredStableIds()
{
    auto& catalog = host.library->getCatalog();
    for (int osc = 1; osc <= 2; ++osc)
    {
        // A stored stable id the catalog can still serve wins over the stored slot number.
        if (const auto stored = stableIdForOsc (osc); stored.isNotEmpty())
        {
            // If the stored id is found at slot 7 while the parameter says 3, the parameter
            // becomes 7. If that table cannot be loaded, 3 stays and its id, when it has one,
            // replaces the stored id.
            const int slot = catalog.findSlotForStableId (stored);
            if (slot > 0 && catalog.ensureEntryLoaded (slot))
            {
                orlune::state::setDiscreteParameterByNativeValue (host.apvts, tableParameterId (osc), (float)slot);
                continue;
            }
        }

        // Otherwise the slot number wins and the stable id follows it.
        const auto* table = host.tableParameters[(size_t)(osc - 1)];
        const int slot = table != nullptr ? (int)table->load() : 1;
        if (const auto id = catalog.getStableIdForSlot (slot); id.isNotEmpty())
            setStableIdForOsc (osc, id);
    }
}
} // namespace orlune::assets
