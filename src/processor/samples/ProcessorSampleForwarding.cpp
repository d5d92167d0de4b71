// The processor's names for the oscillator sample slots, forwarded to the slots.
#include "processor/PluginProcessor.h"

#include "processor/samples/OscillatorSampleSlots.h"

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

MirewhelpAudioProcessor::SampleSlotUIState MirewhelpAudioProcessor::getSampleSlotUIState (int osc) const
{
    return sampleSlots().getUIState (osc);
}

void MirewhelpAudioProcessor::setSampleAssetForOsc (int osc, std::shared_ptr<const ORLUNE::Sampling::SampleAsset> asset,
                                                    const ORLUNE::Sampling::SampleAssetDescriptor* descriptor)
{
    sampleSlots().setAsset (osc, std::move (asset), descriptor);
}

void MirewhelpAudioProcessor::commitSampleAssetStateToAPVTS()
{
    sampleSlots().commitState();
}

ORLUNE::Sampling::SampleAssetPublication& MirewhelpAudioProcessor::getSamplePublication (int osc) noexcept
{
    return sampleSlots().publication (osc);
}

void MirewhelpAudioProcessor::syncSamplesFromState()
{
    sampleSlots().syncFromState();
}

bool MirewhelpAudioProcessor::clearPublishedSampleAssetsForRestore()
{
    if (! sampleSlots().clearPublishedForRestore())
        return false;

    // A conversion of the sound being replaced must never change the restored one: cancelling
    // makes every job asked for until now stale, so a result that finishes later is dropped.
    if (sampleToWTConversionManager != nullptr)
        for (int osc = 1; osc <= 2; ++osc)
        {
            sampleToWTConversionManager->cancel (osc);
            auto& conversion = sampleToWTUIStates[(size_t)osc];
            if (conversion.state == SampleToWTUIState::Converting)
            {
                conversion.state = SampleToWTUIState::Cancelled;
                conversion.message = "Conversion cancelled.";
                conversion.progress = 0.0f;
            }
        }
    return true;
}
