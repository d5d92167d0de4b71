// The sound state's record of the generated wavetables and their assignments
// ("GeneratedWavetables"), and the restore stages of the oscillators' wavetable choices:
// mutated tables, generated tables, and the stable ids that name the tables.
#include "processor/PluginProcessor.h"

#include "core/ParamIDs.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/state/StateSyncParameterWrites.h"

namespace
{
const juce::Identifier kGeneratedWavetablesNode ("GeneratedWavetables");
const juce::Identifier kGeneratedWavetableNode ("GeneratedWavetable");
const juce::Identifier kOscGeneratedWTNode ("OscGeneratedWT");

const char* tableParameterId (int osc)
{
    return osc == 1 ? ParamIDs::OSC1_WT_TABLE : ParamIDs::OSC2_WT_TABLE;
}
} // namespace

void MirewhelpAudioProcessor::syncAWCFromState()
{
    mutationState->stopPlayingMutatedTable (1);
    mutationState->stopPlayingMutatedTable (2);
    rebuildMutatedWavetableFromState (1);
    rebuildMutatedWavetableFromState (2);
    updateVoiceWavetableAssignments();
}

void MirewhelpAudioProcessor::syncGeneratedWavetablesFromState()
{
    for (auto& assigned : generatedWavetableIdForOsc)
        assigned.clear();

    // A state holding two records (an older writer appended a new one after a stale one)
    // follows the last: it is the newest.
    juce::ValueTree container;
    for (const auto& child : apvts.state)
        if (child.hasType (kGeneratedWavetablesNode))
            container = child;
    if (!container.isValid())
        return;

    std::array<juce::String, 2> pending;
    for (const auto& child : container)
    {
        if (child.hasType (kGeneratedWavetableNode))
        {
            auto d = GeneratedWavetableDescriptor::fromTree (child);
            if (d.generatedId.isEmpty() || generatedWavetableSlotsById.contains (d.generatedId))
                continue;

            // The cached file must still hold exactly the frames the sound was made with.
            const auto file = resolveGeneratedWavetableFileFromDescriptor (d);
            auto table = std::make_shared<WavetableSet>();
            if (file == juce::File() || !table->loadFromFile (file) || (int)table->frames.size() != d.frameCount)
            {
                d.missing = true;
                registerGeneratedWavetable (d, nullptr);
                continue;
            }
            table->name = d.displayName.toStdString();
            table->sourceFile = file;
            registerGeneratedWavetable (d, std::move (table));
        }
        else if (child.hasType (kOscGeneratedWTNode))
        {
            const int osc = child.getProperty ("osc", 0);
            if ((osc == 1 || osc == 2) && (bool)child.getProperty ("assigned", false))
                pending[(size_t)(osc - 1)] = child.getProperty ("generatedId", juce::String()).toString();
        }
    }

    for (int osc = 1; osc <= 2; ++osc)
    {
        const auto& id = pending[(size_t)(osc - 1)];
        generatedWavetableIdForOsc[(size_t)(osc - 1)] = id;
        if (id.isEmpty())
            continue;

        const int slot = getGeneratedWavetableSlot (id);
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
        auto& ui = sampleToWTUIStates[(size_t)osc];
        ui.state = SampleToWTUIState::MissingTable;
        ui.generatedId = id;
        ui.message = bayActive ? "Missing generated WT; using Basic Shapes."
                               : "Missing generated WT preserved for inactive Wavetable bay.";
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
            const int slot = wavetableCatalog.findSlotForStableId (stored);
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

void MirewhelpAudioProcessor::commitGeneratedWavetableStateToAPVTS()
{
    writeGeneratedWavetableStateInto (apvts.state);
}

void MirewhelpAudioProcessor::writeGeneratedWavetableStateInto (juce::ValueTree& state) const
{
    for (int i = state.getNumChildren(); --i >= 0;)
        if (state.getChild (i).hasType (kGeneratedWavetablesNode))
            state.removeChild (i, nullptr);

    juce::ValueTree container (kGeneratedWavetablesNode);
    container.setProperty ("schemaVersion", 1, nullptr);
    for (const auto& entry : generatedWavetableRegistry)
    {
        if (entry.descriptor.generatedId.isEmpty())
            continue;
        juce::ValueTree record (kGeneratedWavetableNode);
        entry.descriptor.writeInto (record);
        container.appendChild (record, nullptr);
    }
    for (int osc = 1; osc <= 2; ++osc)
    {
        const auto& assigned = generatedWavetableIdForOsc[(size_t)(osc - 1)];
        if (assigned.isEmpty())
            continue;
        juce::ValueTree record (kOscGeneratedWTNode);
        record.setProperty ("osc", osc, nullptr);
        record.setProperty ("generatedId", assigned, nullptr);
        record.setProperty ("assigned", true, nullptr);
        container.appendChild (record, nullptr);
    }

    if (container.getNumChildren() > 0)
        state.appendChild (container, nullptr);
}
