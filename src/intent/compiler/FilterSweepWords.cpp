#include "intent/compiler/FilterSweepWords.h"

#include "intent/compiler/ModRouteSlots.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/compiler/SlotBoundWriter.h"
#include "intent/compiler/VibratoWords.h"

namespace orlune::intent
{
namespace
{
// The modulation destinations of the two filters' cutoffs.
constexpr int kCutoffOneDestination = 8;
constexpr int kCutoffTwoDestination = 11;

// Per slot: the rate of a sweep said slow, plain and fast. The slowest still makes a whole
// cycle within the 1.1 s a held note is heard over after its start, so that every note hears
// the filter open and close wherever the free-running LFO stands.
constexpr std::array<float, 4> kSlowHz{0.9f, 0.95f, 1.0f, 0.92f};
constexpr std::array<float, 4> kPlainHz{1.2f, 1.1f, 1.35f, 1.25f};
constexpr std::array<float, 4> kFastHz{2.6f, 2.4f, 3.0f, 2.8f};
// On the cutoff's perceptual position: from about 2.6 kHz a depth of 0.4 opens to some 6 kHz
// and closes to some 400 Hz.
constexpr std::array<float, 4> kDepth{0.4f, 0.36f, 0.45f, 0.42f};
constexpr std::array<float, 4> kCutoffHz{2600.0f, 3000.0f, 2200.0f, 2800.0f};
} // namespace

bool promptAsksForFilterSweep (const OrluneIntentSpec& spec)
{
    if (spec.soundType == SoundType::fx || spec.soundType == SoundType::riser || promptAsksForWobble (spec))
        return false;
    return promptAsksForAnyOf (spec, {"sweep", "sweeps", "sweeping", "swept", "sweepy"}) ||
           (promptAsksForAnyOf (spec, {"filter", "filters", "cutoff", "lowpass"}) &&
            promptAsksForAnyOf (spec, {"moving", "movement", "motion", "evolving", "modulated", "modulating",
                                       "animated", "opening", "opens"}));
}

FilterSweep filterSweepFor (const OrluneIntentSpec& spec, int slot)
{
    const auto i = (size_t)(((slot % 4) + 4) % 4);
    const bool slow = promptContainsAnyOf (spec, {"slow", "slower", "slowly", "lazy", "gradual", "gradually", "gentle"});
    const bool fast = !slow && promptContainsAnyOf (spec, {"fast", "faster", "quick", "quicker", "rapid", "rapidly"});
    return {slow ? kSlowHz[i] : (fast ? kFastHz[i] : kPlainHz[i]), kDepth[i], kCutoffHz[i]};
}

void OrlunePatchCompiler::applyFilterSweepWords (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                                 const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                                 OrluneCompileReport& report) const
{
    if (!promptAsksForFilterSweep (spec))
        return;
    const auto lfo = lfoFreeForVibrato ([&] (const juce::String& id) { return readParam (state, id); });
    const int route = freeRouteSlotForWords (*this, state);
    if (lfo == 0 || route == 0)
    {
        report.skippedActions.add ("Filter sweep words: no free LFO or route slot for the sweep.");
        return;
    }

    const auto sweep = filterSweepFor (spec, recipe.candidateIndex);
    const SlotBoundWriter::SlotValues cutoff{sweep.cutoffHz, sweep.cutoffHz, sweep.cutoffHz, sweep.cutoffHz};
    SlotBoundWriter slot (*this, state, catalog, report, recipe.candidateIndex);
    slot.atMost ("FILTER1_CUTOFF", cutoff);
    // Filters in parallel: the second passes what the first sweeps away unless it sweeps too.
    const bool parallel = slot.read ("FILTER_ROUTING").value_or (0.0f) >= 0.5f;
    if (parallel)
        slot.atMost ("FILTER2_CUTOFF", cutoff);
    slot.addReportLine ("Filter sweep words: the cutoff the sweep moves about");

    const auto write = [&] (const juce::String& id, float value)
    {
        const auto row = catalog.find (id);
        return row && setApprovedParamNative (state, *row, value, report);
    };
    const auto lfoId = [lfo] (const char* field) { return "LFO" + juce::String (lfo) + "_" + field; };
    write (lfoId ("SHAPE"), 0.0f);
    write (lfoId ("SYNC"), 0.0f);
    write (lfoId ("RATE"), sweep.rateHz);
    write (lfoId ("BIPOLAR"), 1.0f);
    write (lfoId ("ENVELOPE"), 0.0f);
    // The route's three parameters are one route action.
    const auto placeRoute = [&] (int at, int target)
    {
        const bool source = write (routeParamId (at, "SRC"), (float)lfo);
        const bool destination = write (routeParamId (at, "DST"), (float)target);
        const bool depth = write (routeParamId (at, "DEPTH"), sweep.depth);
        if (source && destination && depth)
            report.appliedActions.add ("Applied complete Velmira mod route filter_sweep_lfo_to_cutoff in MOD" +
                                       juce::String (at) + " (filter sweep words): LFO" + juce::String (lfo) + " at " +
                                       juce::String (sweep.rateHz, 2) + " Hz, depth " + juce::String (sweep.depth, 2) +
                                       (target == kCutoffOneDestination ? ", cutoff 1." : ", cutoff 2."));
    };
    placeRoute (route, kCutoffOneDestination);
    if (parallel)
    {
        if (const int second = freeRouteSlotForWords (*this, state); second != 0)
            placeRoute (second, kCutoffTwoDestination);
    }
}
} // namespace orlune::intent
