// "Convert to Wavetable": requests and cancels of the oscillator panel, and the finished job's
// hand-over to the owner that registers the table and selects it on the oscillator.
#include "processor/sampletowavetable/SampleToWavetableConversions.h"

#include "core/OrluneDataPaths.h"
#include "processor/samples/OscillatorSampleSlots.h"

using ORLUNE::Conversion::ConvertOptions;
using ORLUNE::Conversion::ConvertStatus;
using ORLUNE::Conversion::SampleToWavetableMode;

namespace orlune::samples
{
namespace
{
using UIState = SampleToWTUIState;

// Oscillators count from 1 and index uiStates directly, without subtracting one, so this test also
// guards the array accesses below.
bool isOscillator (int osc) noexcept
{
    return osc == 1 || osc == 2;
}

juce::String oscParameter (int osc, const char* suffix)
{
    // Oscillator 2 with "SAMPLE_START" gives "OSC2_SAMPLE_START".
    return "OSC" + juce::String (osc) + "_" + suffix;
}
} // namespace

SampleToWavetableConversions::SampleToWavetableConversions (OscillatorSampleSlots& sampleSlots,
                                                            juce::AudioProcessorValueTreeState& parameterTree,
                                                            juce::ChangeBroadcaster& changeBroadcaster,
                                                            TablePlacer placer)
    : slots (sampleSlots), parameters (parameterTree), changes (changeBroadcaster), placeTable (std::move (placer))
{
}

SampleToWavetableConversions::~SampleToWavetableConversions()
{
    // The worker's callback captures this object, so the worker has to end before the members it
    // reaches are destroyed.
    stopWorker();
}

void SampleToWavetableConversions::stopWorker()
{
    // Blocks until the worker thread has ended. Harmless when there is none, and a later request
    // starts a new one.
    worker.reset();
}

void SampleToWavetableConversions::setHooks (Hooks hooks)
{
    // The old worker is destroyed first; assigning alone would start the new thread while the old
    // one still ran. Its unfinished jobs are lost with it.
    worker.reset();
    worker = std::make_unique<Manager> (
        orlune::OrluneDataPaths::getGeneratedWavetableRoot(), [this] (JobResult result) { handleCompletion (std::move (result)); },
        std::move (hooks));
}

SampleToWTUIState SampleToWavetableConversions::getUIState (int osc) const
{
    return isOscillator (osc) ? uiStates[(size_t)osc] : SampleToWTUIState{};
}

void SampleToWavetableConversions::request (int osc, SampleToWavetableMode mode)
{
    if (!isOscillator (osc))
        return;
    auto& ui = uiStates[(size_t)osc];

    // The snapshot shares ownership and moves into the job, so the worker keeps its sample even if
    // the slot loads another one meanwhile.
    auto asset = slots.publication (osc).snapshot();
    if (asset == nullptr)
    {
        ui.state = UIState::Failed;
        ui.message = "Load a sample first.";
        changes.sendChangeMessage();
        return;
    }

    // The sample's start and end markers choose the region; an empty one means all of it.
    const auto raw = [this] (const juce::String& id, float otherwise)
    {
        // The tree returns null for an unknown parameter id; the fallbacks 0 and 1 then select the
        // whole sample.
        const auto* value = parameters.getRawParameterValue (id);
        return value != nullptr ? value->load() : otherwise;
    };
    float start = raw (oscParameter (osc, "SAMPLE_START"), 0.0f);
    float end = raw (oscParameter (osc, "SAMPLE_END"), 1.0f);
    // Markers at 0.7 and 0.3 fail the test and give 0 to 1, while 0.25 and 0.75 are kept. Written
    // as a negation, it also catches NaN, which end <= start would let through.
    if (!(end > start))
    {
        start = 0.0f;
        end = 1.0f;
    }

    // The worker is created by the first conversion, so an instance that never converts has no
    // such thread.
    if (worker == nullptr)
        setHooks ({});
    const auto job = worker->enqueue (osc, std::move (asset), ConvertOptions::forRequest (mode, start, end));

    // Setting the state after the enqueue is no race: completions arrive on the message thread,
    // which is busy here, so even a very quick job reports later.
    ui.state = UIState::Converting;
    ui.message = mode == SampleToWavetableMode::Texture64 ? "Converting sample to Texture 64..."
                                                          : "Converting sample to Single Cycle...";
    // A small fixed value to show that work has begun. With the empty hooks used above, no
    // progress report moves it; it stays until the job completes or is cancelled.
    ui.progress = 0.05f;
    ui.jobNumber = job;
    ui.generatedId.clear();
    ui.displayName.clear();
    slots.showMessage (osc, ui.message);
    changes.sendChangeMessage();
}

// Writes the cancelled state itself rather than waiting for the worker: cancelling changes the
// newest job number, so handleCompletion discards the stopped job's own answer.
void SampleToWavetableConversions::cancel (int osc)
{
    if (!isOscillator (osc))
        return;
    if (worker != nullptr)
        worker->cancel (osc);

    auto& ui = uiStates[(size_t)osc];
    ui.state = UIState::Cancelled;
    ui.message = "Conversion cancelled.";
    ui.progress = 0.0f;
    slots.showMessage (osc, ui.message);
    changes.sendChangeMessage();
}

// Makes the jobs of both oscillators stale, so that no late result selects a table over the
// restored state. Only a state of Converting is rewritten; Done, Failed or MissingTable stay as
// they were. It sends no change message.
void SampleToWavetableConversions::cancelAllForRestore()
{
    if (worker == nullptr)
        return;
    for (int osc = 1; osc <= 2; ++osc)
    {
        worker->cancel (osc);
        auto& conversion = uiStates[(size_t)osc];
        if (conversion.state == UIState::Converting)
        {
            conversion.state = UIState::Cancelled;
            conversion.message = "Conversion cancelled.";
            conversion.progress = 0.0f;
        }
    }
}

// Only stores the state: unlike request and cancel, it notifies no listener and leaves the slot's
// message alone.
void SampleToWavetableConversions::showMissingTable (int osc, const juce::String& generatedId,
                                                     const juce::String& message)
{
    if (!isOscillator (osc))
        return;
    auto& ui = uiStates[(size_t)osc];
    ui.state = UIState::MissingTable;
    ui.generatedId = generatedId;
    ui.message = message;
}

void SampleToWavetableConversions::handleCompletion (JobResult result)
{
    const int osc = result.osc;
    // Drops answers that were overtaken. If job 3 finishes after job 4 was requested, the newest
    // is 4, so the result of 3 is ignored and the panel keeps showing job 4 as converting.
    if (!isOscillator (osc) || (worker != nullptr && worker->getLatestGeneration (osc) != result.generation))
        return;

    auto& ui = uiStates[(size_t)osc];
    ui.jobNumber = result.generation;

    if (result.status == (int32_t)ConvertStatus::Succeeded && result.table != nullptr)
    {
        // The conversion alone is not enough for Done: the owner must also find a place for the
        // table, reported as a slot above 0. An empty placer yields a default PlacedTable instead
        // of a throwing call.
        const auto placed = placeTable != nullptr ? placeTable (osc, result) : PlacedTable{};
        if (placed.slot > 0)
        {
            ui.state = UIState::Done;
            ui.generatedId = result.descriptor.generatedId;
            ui.displayName = result.descriptor.displayName;
            // Placing a table that was already registered counts as success too; only the wording
            // differs.
            ui.message = (placed.madeBefore ? "Selected existing generated WT: " : "Created generated WT: ") +
                         result.descriptor.displayName;
            ui.progress = 1.0f;
            slots.showMessage (osc, ui.message);
        }
        else
        {
            ui.state = UIState::Failed;
            ui.message = "Could not register generated WT. Wavetable index range may be full.";
            slots.showMessage (osc, ui.message);
        }
    }
    else
    {
        // Everything but Cancelled ends as Failed, including a Succeeded status that came without
        // a table.
        ui.state = result.status == (int32_t)ConvertStatus::Cancelled ? UIState::Cancelled : UIState::Failed;
        ui.message = result.message.isNotEmpty() ? result.message : juce::String ("Sample-to-wavetable conversion failed.");
        ui.progress = 0.0f;
        slots.showMessage (osc, ui.message);
    }
    // Sent once for all outcomes, after the state is complete, so listeners don't read a
    // half-updated one.
    changes.sendChangeMessage();
}
} // namespace orlune::samples
