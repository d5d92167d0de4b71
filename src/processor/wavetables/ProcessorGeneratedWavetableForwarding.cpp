// The processor's names for the generated-wavetable registry, forwarded to it, and the
// selection of a converted table on an oscillator.
#include "processor/PluginProcessor.h"

#include "core/ParamIDs.h"
#include "processor/assets/SampleToWavetableConversionManager.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/state/StateSyncParameterWrites.h"
#include "processor/wavetables/GeneratedWavetableRegistry.h"

int MirewhelpAudioProcessor::registerGeneratedWavetable (GeneratedWavetableDescriptor descriptor,
                                                         std::shared_ptr<WavetableSet> table)
{
    return generatedWavetables().registerTable (std::move (descriptor), std::move (table));
}

juce::File MirewhelpAudioProcessor::resolveGeneratedWavetableFileFromDescriptor (
    const GeneratedWavetableDescriptor& descriptor) const
{
    return generatedWavetables().resolveFile (descriptor);
}

void MirewhelpAudioProcessor::scanGeneratedWavetableCacheMetadata()
{
    generatedWavetables().scanCacheMetadata();
}

void MirewhelpAudioProcessor::commitGeneratedWavetableStateToAPVTS()
{
    generatedWavetables().commitState();
}

// Registers a finished conversion's table and selects it on the oscillator's wavetable
// engine from its first frame, recorded in the sound state: its slot, 0 when it could not
// be given one.
int MirewhelpAudioProcessor::selectConvertedWavetableForOsc (int osc, const SampleToWTJobResult& result)
{
    const int slot = registerGeneratedWavetable (result.descriptor, result.table);
    if (slot <= 0)
        return 0;

    const auto oscParameter = [osc] (const char* suffix) { return "OSC" + juce::String (osc) + "_" + suffix; };
    // The oscillator plays the new table on the wavetable engine from its first frame.
    orlune::state::setDiscreteParameterByNativeValue (apvts, osc == 1 ? ParamIDs::OSC1_FORGE_MODE
                                                                      : ParamIDs::OSC2_FORGE_MODE, 0.0f);
    mutationState->stopPlayingMutatedTable (osc);
    apvts.state.setProperty (osc == 1 ? "OSC1_IS_MUTATED" : "OSC2_IS_MUTATED", false, nullptr);
    orlune::state::setDiscreteParameterByNativeValue (apvts, oscParameter ("ENGINE_TYPE"), 1.0f);
    orlune::state::setDiscreteParameterByNativeValue (apvts, oscParameter ("WT_TABLE"), (float)slot);
    orlune::state::setDiscreteParameterByNativeValue (apvts, oscParameter ("WT_POSITION"), 0.0f);
    // The stable id goes with the slot: a reload prefers it to the slot number.
    setWavetableStableIdForOsc (osc, getWavetableStableIdForSlot (slot));
    generatedWavetables().assign (osc, result.descriptor.generatedId);
    commitGeneratedWavetableStateToAPVTS();

    updateVoiceSourceAssignments();
    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails{});
    return slot;
}
