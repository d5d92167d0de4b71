// "Convert to Wavetable": requests and cancels of the oscillator panel, and the finished job's
// registration, selection on the oscillator and record in the sound state.
#include "processor/PluginProcessor.h"

#include "core/ParamIDs.h"
#include "processor/mutation/WavetableMutation.h"
#include "processor/samples/OscillatorSampleSlots.h"
#include "processor/state/StateSyncParameterWrites.h"

using ORLUNE::Conversion::ConvertOptions;
using ORLUNE::Conversion::ConvertStatus;
using ORLUNE::Conversion::SampleToWavetableMode;
using UIState = MirewhelpAudioProcessor::SampleToWTUIState;

namespace
{
// Oscillators are numbered from 1. The calls below that take an osc test it before they index
// sampleToWTUIStates, which is indexed by the number itself, so an osc of 0 or 3 never reaches the
// array.
bool isOscillator (int osc) noexcept
{
    return osc == 1 || osc == 2;
}

// Builds a parameter id: osc 2 with "WT_TABLE" gives "OSC2_WT_TABLE".
juce::String oscParameter (int osc, const char* suffix)
{
    return "OSC" + juce::String (osc) + "_" + suffix;
}
} // namespace

void MirewhelpAudioProcessor::setSampleToWavetableConversionHooks (ORLUNE::Conversion::SampleToWavetableConversionHooks hooks)
{
    // The old manager is destroyed before its successor is constructed, so two managers never
    // exist side by side.
    sampleToWTConversionManager.reset();
    // The callback captures this processor, so the manager must not call it once the processor is
    // gone.
    sampleToWTConversionManager = std::make_unique<SampleToWavetableConversionManager> (
        getGeneratedWavetableRootDirectory(), [this] (SampleToWTJobResult result) { handleSampleToWTCompletion (std::move (result)); },
        std::move (hooks));
}

MirewhelpAudioProcessor::SampleToWTUIState MirewhelpAudioProcessor::getSampleToWTUIState (int osc) const
{
    // Returns a copy; a number other than 1 or 2 gives a default state instead of an array read.
    return isOscillator (osc) ? sampleToWTUIStates[(size_t)osc] : SampleToWTUIState{};
}

void MirewhelpAudioProcessor::requestSampleToWavetableConversion (int osc, SampleToWavetableMode mode)
{
    if (!isOscillator (osc))
        return;
    auto& ui = sampleToWTUIStates[(size_t)osc];

    // The snapshot is taken once and handed to the job below, so the null test and the conversion
    // concern the same asset even if another sample is published meanwhile.
    auto asset = getSamplePublication (osc).snapshot();
    if (asset == nullptr)
    {
        ui.state = UIState::Failed;
        ui.message = "Load a sample first.";
        sendChangeMessage();
        return;
    }

    // The sample's start and end markers choose the region; an empty one means all of it.
    const auto raw = [this] (const juce::String& id, float otherwise)
    {
        const auto* value = apvts.getRawParameterValue (id);
        return value != nullptr ? value->load() : otherwise;
    };
    float start = raw (oscParameter (osc, "SAMPLE_START"), 0.0f);
    float end = raw (oscParameter (osc, "SAMPLE_END"), 1.0f);
    // Written as a negation so that a NaN marker falls back too. Markers at 0.6 and 0.4 give 0 to
    // 1, while 0.2 and 0.7 stay as they are.
    if (!(end > start))
    {
        start = 0.0f;
        end = 1.0f;
    }

    // The manager is made on the first request, with default hooks, unless hooks were set earlier.
    if (sampleToWTConversionManager == nullptr)
        setSampleToWavetableConversionHooks ({});
    const auto job = sampleToWTConversionManager->enqueue (osc, std::move (asset),
                                                           ConvertOptions::forRequest (mode, start, end));

    ui.state = UIState::Converting;
    ui.message = mode == SampleToWavetableMode::Texture64 ? "Converting sample to Texture 64..."
                                                          : "Converting sample to Single Cycle...";
    ui.progress = 0.05f;
    ui.jobNumber = job;
    // The previous table's id and name are cleared so that the state does not offer them as the
    // result of the running job.
    ui.generatedId.clear();
    ui.displayName.clear();
    sampleSlots().showMessage (osc, ui.message);
    sendChangeMessage();
}

void MirewhelpAudioProcessor::cancelSampleToWavetableConversion (int osc)
{
    if (!isOscillator (osc))
        return;
    // The state turns to Cancelled below at once, without waiting for the job to end; with no
    // manager yet there is no job to stop.
    if (sampleToWTConversionManager != nullptr)
        sampleToWTConversionManager->cancel (osc);

    auto& ui = sampleToWTUIStates[(size_t)osc];
    ui.state = UIState::Cancelled;
    ui.message = "Conversion cancelled.";
    ui.progress = 0.0f;
    sampleSlots().showMessage (osc, ui.message);
    sendChangeMessage();
}

void MirewhelpAudioProcessor::handleSampleToWTCompletion (SampleToWTJobResult result)
{
    const int osc = result.osc;
    // A result counts only while its generation is the newest for its oscillator: if job 3 ends
    // after job 4 was enqueued, job 3 is dropped without touching the state or sending a change
    // message.
    if (!isOscillator (osc) || (sampleToWTConversionManager != nullptr &&
                                sampleToWTConversionManager->getLatestGeneration (osc) != result.generation))
        return;

    auto& ui = sampleToWTUIStates[(size_t)osc];
    ui.jobNumber = result.generation;

    if (result.status == (int32_t)ConvertStatus::Succeeded && result.table != nullptr)
    {
        const auto generatedId = result.descriptor.generatedId;
        // Must be read before the registration, after which the id may be known either way; it
        // only picks the message.
        const bool madeBefore = generatedWavetableSlotsById.contains (generatedId);
        const int slot = registerGeneratedWavetable (result.descriptor, result.table);
        if (slot > 0)
        {
            // The oscillator plays the new table on the wavetable engine from its first frame.
            orlune::state::setDiscreteParameterByNativeValue (apvts, osc == 1 ? ParamIDs::OSC1_FORGE_MODE
                                                                              : ParamIDs::OSC2_FORGE_MODE, 0.0f);
            mutationState->stopPlayingMutatedTable (osc);
            apvts.state.setProperty (osc == 1 ? "OSC1_IS_MUTATED" : "OSC2_IS_MUTATED", false, nullptr);
            orlune::state::setDiscreteParameterByNativeValue (apvts, oscParameter (osc, "ENGINE_TYPE"), 1.0f);
            orlune::state::setDiscreteParameterByNativeValue (apvts, oscParameter (osc, "WT_TABLE"), (float)slot);
            orlune::state::setDiscreteParameterByNativeValue (apvts, oscParameter (osc, "WT_POSITION"), 0.0f);
            // The stable id goes with the slot: a reload prefers it to the slot number.
            setWavetableStableIdForOsc (osc, getWavetableStableIdForSlot (slot));
            // This array counts from 0, unlike sampleToWTUIStates. The id is stored before the
            // commit so that the record can include it.
            generatedWavetableIdForOsc[(size_t)(osc - 1)] = generatedId;
            commitGeneratedWavetableStateToAPVTS();

            ui.state = UIState::Done;
            ui.generatedId = generatedId;
            ui.displayName = result.descriptor.displayName;
            ui.message = (madeBefore ? "Selected existing generated WT: " : "Created generated WT: ") +
                         result.descriptor.displayName;
            ui.progress = 1.0f;
            sampleSlots().showMessage (osc, ui.message);
            updateVoiceSourceAssignments();
            updateHostDisplay (juce::AudioProcessorListener::ChangeDetails{});
        }
        else
        {
            ui.state = UIState::Failed;
            ui.message = "Could not register generated WT. Wavetable index range may be full.";
            sampleSlots().showMessage (osc, ui.message);
        }
    }
    else
    {
        // A Succeeded status without a table also lands here and becomes Failed, with the job's
        // own message if it has one.
        ui.state = result.status == (int32_t)ConvertStatus::Cancelled ? UIState::Cancelled : UIState::Failed;
        ui.message = result.message.isNotEmpty() ? result.message : juce::String ("Sample-to-wavetable conversion failed.");
        ui.progress = 0.0f;
        sampleSlots().showMessage (osc, ui.message);
    }
    sendChangeMessage();
}
