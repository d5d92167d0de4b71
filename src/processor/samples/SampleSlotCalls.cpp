// The processor's calls of the oscillator sample slots and their conversions, forwarded to
// them.
#include "processor/samples/SampleSlotCalls.h"

#include "processor/FeatureParts.h"
#include "processor/PluginProcessor.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "processor/sampletowavetable/SampleToWavetableConversions.h"

namespace orlune::samples
{
// Looks the slots up through FeatureParts on each call and dereferences the pointer, so the slots
// must exist before a call reaches this class, and the reference must not outlive them.
OscillatorSampleSlots& SampleSlotCalls::sampleSlots() noexcept
{
    return *FeatureParts::sampleSlotState (*this);
}

const OscillatorSampleSlots& SampleSlotCalls::sampleSlots() const noexcept
{
    return *FeatureParts::sampleSlotState (*this);
}

void SampleSlotCalls::loadSampleForOsc (int osc, const juce::File& file)
{
    sampleSlots().load (osc, file);
}

void SampleSlotCalls::locateMissingSampleForOsc (int osc, const juce::File& file)
{
    sampleSlots().locateMissing (osc, file);
}

void SampleSlotCalls::reportSampleSlotErrorForOsc (int osc, const juce::String& message)
{
    sampleSlots().reportError (osc, message);
}

void SampleSlotCalls::clearSampleForOsc (int osc)
{
    sampleSlots().clear (osc);
}

SampleSlotCalls::SampleSlotUIState SampleSlotCalls::getSampleSlotUIState (int osc) const
{
    return sampleSlots().getUIState (osc);
}

// The caller's share of the asset moves on to the slots, while the descriptor stays a plain
// pointer that this call does not own.
void SampleSlotCalls::setSampleAssetForOsc (int osc, std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset,
                                            const ORLUNE::Sampling::SampleAssetDescriptor* descriptor)
{
    sampleSlots().setAsset (osc, std::move (asset), descriptor);
}

void SampleSlotCalls::commitSampleAssetStateToAPVTS()
{
    sampleSlots().commitState();
}

void SampleSlotCalls::syncSamplesFromState()
{
    sampleSlots().syncFromState();
}

bool SampleSlotCalls::clearPublishedSampleAssetsForRestore()
{
    // The slots decide first. If they refuse, this returns before any conversion is cancelled, and
    // the caller gets false.
    if (!sampleSlots().clearPublishedForRestore())
        return false;

    // Jobs started from the samples just cleared must not deliver their tables into the restored
    // state.
    sampleConversions().cancelAllForRestore();
    return true;
}

SampleToWavetableConversions& SampleSlotCalls::sampleConversions() noexcept
{
    // Same lookup as for the slots, with the same need: the conversions have to exist before a
    // request, cancel or completion arrives.
    return *FeatureParts::sampleConversionState (*this);
}

const SampleToWavetableConversions& SampleSlotCalls::sampleConversions() const noexcept
{
    return *FeatureParts::sampleConversionState (*this);
}

void SampleSlotCalls::requestSampleToWavetableConversion (int osc, ORLUNE::Conversion::SampleToWavetableMode mode)
{
    sampleConversions().request (osc, mode);
}

void SampleSlotCalls::cancelSampleToWavetableConversion (int osc)
{
    sampleConversions().cancel (osc);
}

// The result comes by value and is moved into the conversions, so nothing here may read it after
// the call.
void SampleSlotCalls::handleSampleToWTCompletion (SampleToWTJobResult result)
{
    sampleConversions().handleCompletion (std::move (result));
}
} // namespace orlune::samples
