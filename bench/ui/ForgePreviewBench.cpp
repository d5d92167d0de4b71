#include <benchmark/benchmark.h>

#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/forge/ForgePanel.h"
#include "ui/support/ForgePanelTestAccess.h"

#include <algorithm>
#include <vector>

// One Dedav preview regeneration (four corner frames at the Z preview, the blend and its
// finish) with the same recipe on all four corners, per recipe of the book: p50 and p95 of
// the time from a request to its blend, in milliseconds.
namespace
{
// p50 and p95 of the times (milliseconds) as the benchmark's counters.
void reportPercentiles (benchmark::State& state, std::vector<double>& times)
{
    std::sort (times.begin(), times.end());
    const auto at = [&times] (double q) { return times[(std::size_t)(q * (double)(times.size() - 1) + 0.5)]; };
    state.counters["p50_ms"] = at (0.5);
    state.counters["p95_ms"] = at (0.95);
}

void BM_DedavPreviewRegeneration (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    ForgePanel panel (processor);
    panel.setSize (1000, 600);
    const auto recipeId = (int)state.range (0) + 1;
    for (int corner = 0; corner < 4; ++corner)
    {
        ForgePanelTestAccess::parentSelectors (panel)[(std::size_t)corner]->setSelectedId (recipeId, juce::dontSendNotification);
        ForgePanelTestAccess::updateGeneratorForCorner (panel, corner, false);
    }
    const auto name = ForgePanelTestAccess::getCleanRecipeNameFromSelector (panel, 0);
    const auto heavy = ForgePanel::isHeavyRecipe (name);
    orlune::test::pumpMessagesFor (60);

    std::vector<double> times;
    for (auto _ : state)
    {
        if (heavy)
            juce::Thread::sleep (45); // outside the 40 ms spacing of heavy regenerations
        const auto before = ForgePanelTestAccess::blendRevision (panel);
        const auto start = juce::Time::getMillisecondCounterHiRes();
        ForgePanelTestAccess::requestGenerateAndBlend (panel);
        orlune::test::pumpMessagesUntil ([&] { return ForgePanelTestAccess::blendRevision (panel) != before; }, 5000);
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        times.push_back (elapsed);
        state.SetIterationTime (elapsed * 1.0e-3);
    }
    reportPercentiles (state, times);
    state.SetLabel ((name + (heavy ? " (heavy)" : "")).toStdString());
}
} // namespace
BENCHMARK (BM_DedavPreviewRegeneration)
    ->DenseRange (0, 22)
    ->Iterations (20)
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);

// Building the Dedav page over an empty sound state until its first blend: p50 and p95 in
// milliseconds.
namespace
{
void BM_DedavPanelConstructionToFirstBlend (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    std::vector<double> times;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        {
            ForgePanel panel (processor);
            panel.setSize (1060, 670);
            orlune::test::pumpMessagesUntil ([&] { return ForgePanelTestAccess::blendRevision (panel) != 0; }, 5000);
            const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
            times.push_back (elapsed);
            state.SetIterationTime (elapsed * 1.0e-3);
        }
    }
    reportPercentiles (state, times);
}
} // namespace
BENCHMARK (BM_DedavPanelConstructionToFirstBlend)->Iterations (30)->UseManualTime()->Unit (benchmark::kMillisecond);

namespace
{
// The EXPORT command's whole work: the 256-frame render of the design and the WAV written to
// a temporary folder, for the default design (arg 0) and four "AION Morphogenetic Field"
// corners (arg 1); p50 and p95 in milliseconds.
void BM_DedavWavetableExport (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    MirewhelpAudioProcessor processor;
    ForgePanel panel (processor);
    panel.setSize (1060, 670);
    ForgePanelTestAccess::showMessageBox (panel) = [] (juce::MessageBoxIconType, const juce::String&, const juce::String&) {};
    if (state.range (0) == 1)
    {
        auto design = ForgePanelTestAccess::captureCurrentForgePreset (panel);
        for (auto& corner : design.corners)
            corner = {"AION Morphogenetic Field", {}};
        ForgePanelTestAccess::hydrateFromJSON (panel, juce::JSON::toString (design.toVar()));
    }
    const juce::TemporaryFile target (".wav");
    std::vector<double> times;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        ForgePanelTestAccess::exportWavetableToFile (panel, target.getFile());
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        times.push_back (elapsed);
        state.SetIterationTime (elapsed * 1.0e-3);
    }
    reportPercentiles (state, times);
}
} // namespace
BENCHMARK (BM_DedavWavetableExport)->Arg (0)->Arg (1)->Iterations (5)->UseManualTime()->Unit (benchmark::kMillisecond);

