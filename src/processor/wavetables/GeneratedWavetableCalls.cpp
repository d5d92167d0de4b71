// The processor's calls of the generated-wavetable registry, forwarded to it, the selection
// of a converted table on an oscillator and the registry's restore step.
#include "processor/wavetables/GeneratedWavetableCalls.h"

#include "core/ParamIDs.h"
#include "processor/FeatureCalls.h"
#include "processor/PluginProcessor.h"
#include "processor/sampletowavetable/SampleToWavetableConversionManager.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/sampletowavetable/SampleToWavetableConversions.h"
#include "processor/state/restore/StateSyncParameterWrites.h"
#include "processor/wavetables/GeneratedWavetableRegistry.h"

namespace orlune::wavetables
{
GeneratedWavetableRegistry& GeneratedWavetableCalls::generatedWavetables() noexcept
{
    return *processorOf (*this).generatedWavetableState;
}

const GeneratedWavetableRegistry& GeneratedWavetableCalls::generatedWavetables() const noexcept
{
    return *processorOf (*this).generatedWavetableState;
}

int GeneratedWavetableCalls::registerGeneratedWavetable (GeneratedWavetableDescriptor descriptor,
                                                         std::shared_ptr<WavetableSet> table)
{
    return generatedWavetables().registerTable (std::move (descriptor), std::move (table));
}

juce::File GeneratedWavetableCalls::resolveGeneratedWavetableFileFromDescriptor (
    const GeneratedWavetableDescriptor& descriptor) const
{
    return generatedWavetables().resolveFile (descriptor);
}

void GeneratedWavetableCalls::scanGeneratedWavetableCacheMetadata()
{
    generatedWavetables().scanCacheMetadata();
}

void GeneratedWavetableCalls::commitGeneratedWavetableStateToAPVTS()
{
    generatedWavetables().commitState();
}

void GeneratedWavetableCalls::clearGeneratedWavetableAssignmentForOsc (int osc)
{
    if (generatedWavetables().assignedId (osc).isEmpty())
        return;
    generatedWavetables().assign (osc, {});
    commitGeneratedWavetableStateToAPVTS();
    processorOf (*this).sendChangeMessage();
}

juce::String GeneratedWavetableCalls::getGeneratedWavetableIdForOsc (int osc) const
{
    return generatedWavetables().assignedId (osc);
}

// Registers a finished conversion's table and selects it on the oscillator's wavetable
// engine from its first frame, recorded in the sound state: its slot, 0 when it could not
// be given one.
int GeneratedWavetableCalls::selectConvertedWavetableForOsc (int osc,
                                                             const ORLUNE::Conversion::SampleToWTJobResult& result)
{
    const int slot = registerGeneratedWavetable (result.descriptor, result.table);
    if (slot <= 0)
        return 0;

    auto& processor = processorOf (*this);
    auto& apvts = processor.apvts;
    const auto oscParameter = [osc] (const char* suffix) { return "OSC" + juce::String (osc) + "_" + suffix; };
    // The oscillator plays the new table on the wavetable engine from its first frame.
    orlune::state::setDiscreteParameterByNativeValue (
        apvts, osc == 1 ? ParamIDs::OSC1_FORGE_MODE : ParamIDs::OSC2_FORGE_MODE, 0.0f);
    processor.mutationState->stopPlayingMutatedTable (osc);
    apvts.state.setProperty (osc == 1 ? "OSC1_IS_MUTATED" : "OSC2_IS_MUTATED", false, nullptr);
    orlune::state::setDiscreteParameterByNativeValue (apvts, oscParameter ("ENGINE_TYPE"), 1.0f);
    orlune::state::setDiscreteParameterByNativeValue (apvts, oscParameter ("WT_TABLE"), (float)slot);
    orlune::state::setDiscreteParameterByNativeValue (apvts, oscParameter ("WT_POSITION"), 0.0f);
    // The stable id goes with the slot: a reload prefers it to the slot number.
    processor.setWavetableStableIdForOsc (osc, processor.getWavetableStableIdForSlot (slot));
    generatedWavetables().assign (osc, result.descriptor.generatedId);
    commitGeneratedWavetableStateToAPVTS();

    processor.updateVoiceSourceAssignments();
    processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails{});
    return slot;
}

void GeneratedWavetableCalls::syncGeneratedWavetablesFromState()
{
    if (!generatedWavetables().restoreFromState())
        return;

    auto& processor = processorOf (*this);
    auto& apvts = processor.apvts;
    for (int osc = 1; osc <= 2; ++osc)
    {
        const auto id = generatedWavetables().assignedId (osc);
        if (id.isEmpty())
            continue;

        const auto* tableId = osc == 1 ? ParamIDs::OSC1_WT_TABLE : ParamIDs::OSC2_WT_TABLE;
        const int slot = generatedWavetables().slotOf (id);
        // The wavetable bay is in use unless the oscillator runs another engine or Dedav mode.
        const auto* engine =
            apvts.getRawParameterValue (osc == 1 ? ParamIDs::OSC1_ENGINE_TYPE : ParamIDs::OSC2_ENGINE_TYPE);
        const auto* forge = processor.forgeModeParameters[(size_t)(osc - 1)];
        const bool bayActive =
            !(engine != nullptr && (int)engine->load() != 1) && !(forge != nullptr && forge->load() > 0.5f);

        if (slot > 0)
        {
            if (bayActive)
                orlune::state::setDiscreteParameterByNativeValue (apvts, tableId, (float)slot);
            continue;
        }

        // The assignment stays, so the next saved state still names the table.
        processor.sampleConversions().showMissingTable (
            osc, id,
            bayActive ? "Missing generated WT; using Basic Shapes."
                      : "Missing generated WT preserved for inactive Wavetable bay.");
        if (bayActive)
            orlune::state::setDiscreteParameterByNativeValue (apvts, tableId, 1.0f);
    }
    processor.updateVoiceWavetableAssignments();
}
} // namespace orlune::wavetables
