// The restore stages of the oscillators' wavetable choices: mutated tables, generated tables,
// and the stable ids that name the tables.
#include "processor/PluginProcessor.h"

#include "core/ParamIDs.h"
#include "processor/assets/WavetableCatalog.h"
#include "processor/assets/WavetableLibrary.h"
#include "processor/samples/SampleToWavetableConversions.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/state/StateSyncParameterWrites.h"
#include "processor/wavetables/GeneratedWavetableRegistry.h"

namespace
{
const char* tableParameterId (int osc)
{
    return osc == 1 ? ParamIDs::OSC1_WT_TABLE : ParamIDs::OSC2_WT_TABLE;
}
} // namespace

void MirewhelpAudioProcessor::syncAWCFromState()
{
    mutationState->stopPlayingMutatedTable (1);
    mutationState->stopPlayingMutatedTable (2);
    mutationState->rebuildMutatedWavetableFromState (1);
    mutationState->rebuildMutatedWavetableFromState (2);
    updateVoiceWavetableAssignments();
}

void MirewhelpAudioProcessor::syncGeneratedWavetablesFromState()
{
    if (!generatedWavetables().restoreFromState())
        return;

    for (int osc = 1; osc <= 2; ++osc)
    {
        const auto id = generatedWavetables().assignedId (osc);
        if (id.isEmpty())
            continue;

        const int slot = generatedWavetables().slotOf (id);
        // The wavetable bay is in use unless the oscillator runs another engine or Dedav mode.
        const auto* engine = apvts.getRawParameterValue (osc == 1 ? ParamIDs::OSC1_ENGINE_TYPE : ParamIDs::OSC2_ENGINE_TYPE);
        const auto* forge = forgeModeParameters[(size_t)(osc - 1)];
        const bool bayActive = !(engine != nullptr && (int)engine->load() != 1) && !(forge != nullptr && forge->load() > 0.5f);

        if (slot > 0)
        {
            if (bayActive)
                orlune::state::setDiscreteParameterByNativeValue (apvts, tableParameterId (osc), (float)slot);
            continue;
        }

        // The assignment stays, so the next saved state still names the table.
        sampleConversions().showMissingTable (osc, id,
                                              bayActive ? "Missing generated WT; using Basic Shapes."
                                                        : "Missing generated WT preserved for inactive Wavetable bay.");
        if (bayActive)
            orlune::state::setDiscreteParameterByNativeValue (apvts, tableParameterId (osc), 1.0f);
    }
    updateVoiceWavetableAssignments();
}

void MirewhelpAudioProcessor::hydrateWavetableStableIdSelectionsFromState()
{
    for (int osc = 1; osc <= 2; ++osc)
    {
        // A stored stable id the catalog can still serve wins over the stored slot number.
        if (const auto stored = getWavetableStableIdForOsc (osc); stored.isNotEmpty())
        {
            const int slot = wavetableLibrary->getCatalog().findSlotForStableId (stored);
            if (slot > 0 && ensureWavetableCatalogEntryLoaded (slot))
            {
                orlune::state::setDiscreteParameterByNativeValue (apvts, tableParameterId (osc), (float)slot);
                continue;
            }
        }

        // Otherwise the slot number wins and the stable id follows it.
        const auto* table = wavetableTableParameters[(size_t)(osc - 1)];
        const int slot = table != nullptr ? (int)table->load() : 1;
        if (const auto id = getWavetableStableIdForSlot (slot); id.isNotEmpty())
            setWavetableStableIdForOsc (osc, id);
    }
}
