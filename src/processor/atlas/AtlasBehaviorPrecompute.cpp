// The developer run that writes the wavetable behaviour document from the atlas analysis of
// the built-in and factory tables.
#include "processor/atlas/AtlasPreviewCalls.h"

#include "core/ParamIDs.h"
#include "processor/FeatureCalls.h"
#include "processor/PluginProcessor.h"
#include "processor/assets/WavetableBehaviorPrecompute.h"
#include "processor/atlas/WavetableAtlasDataProvider.h"

#include <iostream>

// Developer run (end of construction): when ORLUNE_WAVETABLE_BEHAVIOR_PRECOMPUTE_OUTPUT names
// a file, analyses the built-in and factory tables on oscillator 1 and writes their behaviour
// models there; one line on stderr says what happened and how long it took.
void ORLUNE::AtlasPreviewCalls::runWavetableBehaviorPrecomputeIfRequested()
{
    namespace Precompute = ORLUNE::WavetableBehaviorPrecompute;
    const auto outputPath = juce::SystemStats::getEnvironmentVariable (Precompute::kOutputVariable, {}).trim();
    if (outputPath.isEmpty())
        return;

    auto& processor = processorOf (*this);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const orlune::ui::WavetableAtlasDataProvider provider (processor, processor.getValueTreeState(), 1, "OSC1_WT_POSITION");
    Precompute::Host host;
    host.listEntries = [&processor] { return processor.getWavetableCatalogEntries(); };
    host.ensureLoaded = [&processor] (int slot) { return processor.ensureWavetableCatalogEntryLoaded (slot); };
    host.tableParameter = processor.getValueTreeState().getParameter (ParamIDs::OSC1_WT_TABLE);
    host.pullPreview = [&provider] (Precompute::Preview& preview) { return provider.getAtlasPreviewForOsc (1, preview); };

    const auto outcome = Precompute::run (outputPath, host);
    const auto elapsed = juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started)) + " ms";
    if (outcome.status == Precompute::Outcome::Status::Written)
        std::cerr << "Wavetable behaviour precompute: " << outcome.modelCount << " models written to "
                  << outputPath << " in " << elapsed << std::endl;
    else
        std::cerr << "Wavetable behaviour precompute failed after " << elapsed << ": " << outcome.reason << std::endl;
}
