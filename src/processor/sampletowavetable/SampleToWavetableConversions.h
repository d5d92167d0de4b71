#pragma once

#include "processor/sampletowavetable/SampleToWavetableConversionManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace orlune::samples
{
class OscillatorSampleSlots;

// The conversion status the oscillator panel shows.
struct SampleToWTUIState
{
    enum State : int32_t
    {
        Idle = 0,
        Converting = 1, // 1 to 3 count as busy
        Done = 4,
        Failed = 5,
        Cancelled = 6,
        MissingTable = 7, // a restored sound names a generated table that is not there
    };

    int32_t state = Idle;
    juce::String message;
    juce::String generatedId; // of the last table made or named
    juce::String displayName;
    float progress = 0.0f; // 0.05 while converting, 1 when done
    uint64_t jobNumber = 0;
};

// "Convert to Wavetable" of the oscillator panel: the oscillator's loaded sample goes to the
// conversion worker; the finished table is handed to the owner, which registers it, selects it
// on the oscillator and records it in the sound state. Each step is also reported in the sample
// slot's message. "osc" is 1 or 2; any other number does nothing (and reads a default record).
// Message thread only.
class SampleToWavetableConversions
{
public:
    using Manager = ORLUNE::Conversion::SampleToWavetableConversionManager;
    using JobResult = ORLUNE::Conversion::SampleToWTJobResult;
    using Hooks = ORLUNE::Conversion::SampleToWavetableConversionHooks;

    // What became of a finished table: the catalog slot the oscillator now plays it from (0: it
    // could not be given one) and whether the same table had been made before.
    struct PlacedTable
    {
        int slot = 0;
        bool madeBefore = false;
    };
    // Registers a finished job's table and selects it on the oscillator.
    using TablePlacer = std::function<PlacedTable (int osc, const JobResult& result)>;

    // The samples come from `slots`, the region from the parameters' SAMPLE_START and
    // SAMPLE_END; `changes` is told of every change the interface shows.
    SampleToWavetableConversions (OscillatorSampleSlots& slots, juce::AudioProcessorValueTreeState& parameters,
                                  juce::ChangeBroadcaster& changes, TablePlacer placeTable);
    // Stops the worker when it still runs.
    ~SampleToWavetableConversions();

    // Converts the oscillator's loaded sample (its SAMPLE_START..SAMPLE_END region, the whole
    // sample when the end is not after the start); a newer request replaces an older one.
    void request (int osc, ORLUNE::Conversion::SampleToWavetableMode mode);
    // Stops the oscillator's conversion: shown as cancelled at once, its result dropped.
    void cancel (int osc);
    // Applies a finished job that is still the oscillator's newest.
    void handleCompletion (JobResult result);
    SampleToWTUIState getUIState (int osc) const;
    // Replaces the conversion worker by one with test seams (pending jobs are dropped).
    void setHooks (Hooks hooks);
    // Stops the worker: the conversion running leaves at its next check and results still
    // travelling are dropped. A later request starts a new worker.
    void stopWorker();

    // Before a restore: a conversion of the sound being replaced must never change the restored
    // one. Every job asked for until now goes stale, so a result that finishes later is
    // dropped, and a conversion shown running is shown cancelled.
    void cancelAllForRestore();
    // A restored sound names generated table `generatedId` for the oscillator, and it is not
    // there: shown with `message` until the next conversion.
    void showMissingTable (int osc, const juce::String& generatedId, const juce::String& message);

private:
    OscillatorSampleSlots& slots;
    juce::AudioProcessorValueTreeState& parameters;
    juce::ChangeBroadcaster& changes;
    TablePlacer placeTable;

    std::unique_ptr<Manager> worker;
    std::array<SampleToWTUIState, 3> uiStates; // index 0 unused

    JUCE_DECLARE_NON_COPYABLE (SampleToWavetableConversions)
};
} // namespace orlune::samples
