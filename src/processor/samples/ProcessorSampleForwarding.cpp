// The processor's names for the oscillator sample slots and their conversions, forwarded to
// them.
#include "processor/PluginProcessor.h"

#include "processor/samples/OscillatorSampleSlots.h"
#include "processor/samples/SampleToWavetableConversions.h"

// No check is made here: the slots themselves ignore an oscillator other than 1 or 2, and a load
// while no loader runs.
void MirewhelpAudioProcessor::loadSampleForOsc (int osc, const juce::File& file)
{
    sampleSlots().load (osc, file);
}

void MirewhelpAudioProcessor::locateMissingSampleForOsc (int osc, const juce::File& file)
{
    sampleSlots().locateMissing (osc, file);
}

void MirewhelpAudioProcessor::reportSampleSlotErrorForOsc (int osc, const juce::String& message)
{
    sampleSlots().reportError (osc, message);
}

void MirewhelpAudioProcessor::clearSampleForOsc (int osc)
{
    sampleSlots().clear (osc);
}

// An oscillator other than 1 or 2 gets a default record: Empty, without a descriptor, revision 0.
MirewhelpAudioProcessor::SampleSlotUIState MirewhelpAudioProcessor::getSampleSlotUIState (int osc) const
{
    return sampleSlots().getUIState (osc);
}

// Ownership of the asset moves on to the slots; the descriptor is passed as a bare pointer and may
// be null.
void MirewhelpAudioProcessor::setSampleAssetForOsc (int osc, std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset,
                                                    const ORLUNE::Sampling::SampleAssetDescriptor* descriptor)
{
    sampleSlots().setAsset (osc, std::move (asset), descriptor);
}

void MirewhelpAudioProcessor::commitSampleAssetStateToAPVTS()
{
    sampleSlots().commitState();
}

// Does nothing until the slots' loader has been started, or when the state has no "SampleAssets"
// child.
void MirewhelpAudioProcessor::syncSamplesFromState()
{
    sampleSlots().syncFromState();
}

bool MirewhelpAudioProcessor::clearPublishedSampleAssetsForRestore()
{
    // The samples go first because their withdrawal can be refused. The early return then leaves
    // running conversions alone, so a restore that cannot proceed cancels nothing.
    if (! sampleSlots().clearPublishedForRestore())
        return false;

    sampleConversions().cancelAllForRestore();
    return true;
}

void MirewhelpAudioProcessor::requestSampleToWavetableConversion (int osc, ORLUNE::Conversion::SampleToWavetableMode mode)
{
    sampleConversions().request (osc, mode);
}

void MirewhelpAudioProcessor::cancelSampleToWavetableConversion (int osc)
{
    sampleConversions().cancel (osc);
}

// The result is taken by value and moved on, so it is spent after this call.
void MirewhelpAudioProcessor::handleSampleToWTCompletion (SampleToWTJobResult result)
{
    sampleConversions().handleCompletion (std::move (result));
}
