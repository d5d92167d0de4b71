/*
 * Measures how long a Generate press takes and how much of that time the engine spends. A timing
 * subclass replaces the panel's engine and adds up its own seconds, while the benchmark loop
 * clocks the whole press around it. Settings and consent are switched on before the processor and
 * panel are built. After each press the processor is put back to its starting state, so that
 * presses do not build on one another.
 */
#include "core/DataSharingConsent.h"
#include "core/GlobalUiProps.h"
#include "processor/PluginProcessor.h"
#include "ui/intent/OrluneDevIntentPanel.h"
#include "ui/intent/VelmiraGenerationEngine.h"
#include "ui/support/OrluneDevIntentPanelTestAccess.h"

#include <benchmark/benchmark.h>
#include <juce_data_structures/juce_data_structures.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

// The real engine, timed.
struct TimedGenerationEngine final : orlune::intent::VelmiraGenerationEngine
{
    // Passes every argument on unchanged, so the panel gets the base engine's own result and only
    // the clock reads are added.
    orlune::intent::OrluneIntentResult generateCandidates (const orlune::intent::OrluneIntentRequest& request,
                                                           const orlune::intent::PresetSearchSnapshot& snapshot,
                                                           const orlune::intent::OrluneSeedState& seed,
                                                           const orlune::intent::IntentCatalogs& catalogs, int count,
                                                           const orlune::intent::IntentFeatureFlags& flags,
                                                           const orlune::intent::WavetableBehaviorAccess* access,
                                                           const orlune::PresetCompatibilityAnalyzer::Resolver* resolver) override
    {
        const auto start = Clock::now();
        auto result = VelmiraGenerationEngine::generateCandidates (request, snapshot, seed, catalogs, count, flags,
                                                                   access, resolver);
        // Adds rather than assigns, so the sum covers every call made through this engine, however
        // many a press makes.
        engineSeconds += std::chrono::duration<double> (Clock::now() - start).count();
        return result;
    }

    double engineSeconds = 0.0;
};

// One Generate press on the mini panel as the user makes it: a Create of four candidates from
// the init sound (every parameter of the processor) through the real engine, the data log and
// the live preview of the first candidate, all on the message thread. Reported in milliseconds
// per press: the whole press and the engine's share of it; the preview is undone between
// presses, outside the timing.
void BM_IntentPanelGenerate (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto& settings = orlune::ui::getGlobalUiProps();
    settings.setValue ("velmiraParticipationEnabled", true);
    settings.setValue ("velmiraWelcomeSeen", true);
    orlune::DataSharingConsent::setOn (true);

    MirewhelpAudioProcessor processor;
    // A deep copy taken before the first press, so later edits to the live tree cannot change what
    // is restored.
    const auto initialState = processor.getValueTreeState().copyState();
    double pressSeconds = 0.0;
    int candidates = 0;
    {
        orlune::intent::OrluneDevIntentPanel panel (processor);
        panel.setSize (480, 270);
        auto timed = std::make_unique<TimedGenerationEngine>();
        // Taken before the move, which leaves `timed` null. The engine object itself stays where
        // it is, so the reference holds while the panel keeps it.
        auto& engine = *timed;
        OrluneDevIntentPanelTestAccess::generationEngine (panel) = std::move (timed);
        OrluneDevIntentPanelTestAccess::promptEditor (panel).setText ("dark psy bass with a growling low end", false);

        for (auto _ : state)
        {
            // Outside the press clock but inside the benchmark's own timing, so the reported
            // iteration time covers slightly more than press_ms.
            OrluneDevIntentPanelTestAccess::setModeIndexFromUser (panel, 0);
            const auto start = Clock::now();
            OrluneDevIntentPanelTestAccess::generate (panel);
            pressSeconds += std::chrono::duration<double> (Clock::now() - start).count();
            candidates = OrluneDevIntentPanelTestAccess::candidateCount (panel);
            benchmark::DoNotOptimize (OrluneDevIntentPanelTestAccess::statusText (panel));

            state.PauseTiming();
            // An active preview is ended first and the starting snapshot goes in last, so the
            // snapshot decides what the next press begins from.
            if (processor.isIntentPreviewActive())
                processor.restoreIntentPreviewStateOnMessageThread();
            processor.restoreIntentStateSnapshotOnMessageThread (initialState);
            state.ResumeTiming();
        }
        // Waits for the log before deleting its file, so that no late write meets a deleted file.
        OrluneDevIntentPanelTestAccess::dataLog (panel).waitUntilWritten();
        OrluneDevIntentPanelTestAccess::dataLog (panel).getSessionFile().deleteFile();

        // Averages over the finished loop: 0.6 s over 5 presses gives 120 ms.
        const auto perPress = [&] (double seconds) { return 1000.0 * seconds / (double) state.iterations(); };
        state.counters["press_ms"] = perPress (pressSeconds);
        // Read inside this scope because the panel owns the engine.
        state.counters["engine_ms"] = perPress (engine.engineSeconds);
        state.counters["candidates"] = candidates;
    }
    orlune::DataSharingConsent::setOn (false);
}
// Each of the three repetitions calls the function again with a new processor, panel and sums, and
// only aggregates such as the mean and median are reported.
BENCHMARK (BM_IntentPanelGenerate)->Unit (benchmark::kMillisecond)->Iterations (5)->Repetitions (3)->ReportAggregatesOnly (true);
} // namespace
