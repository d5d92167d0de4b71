// Brightness headroom of a sound created from the init template: the performance macro whose
// role is brightness must be able to move a low-pass cutoff by an audible amount. Where the
// planned static cutoff sits too high for that, it is lowered a little (how much depends on
// the kind of sound) unless another route of the macro carries the change or the prompt
// asks for brightness itself. Only the compile's copy of the filter-core plan changes.

#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PerformanceRouteEvaluation.h"
#include "intent/compiler/PromptPredicates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace orlune::intent
{
namespace
{
namespace perf = velmiraperf;

constexpr double kTolerance = 0.000001;
constexpr double kAudibleMoveSemitones = 3.1;
constexpr int kCutoffA = 8;  // "Cutoff1"
constexpr int kCutoffB = 11; // "Cutoff2"

double semitonesBetween (double hz1, double hz2)
{
    return 12.0 * std::abs (std::log2 (std::max (20.0, hz1) / std::max (20.0, hz2)));
}

// The highest base cutoff from which a macro route of `span` (a move of that much on the
// perceptual cutoff scale a route uses) still moves the cutoff by an audible amount.
double maxBaseCutoffFor (float span)
{
    const auto reaches = [span] (double base)
    {
        const auto moved = perf::endpointFromBase (kCutoffA, (float) base, span);
        return semitonesBetween (moved, base) + kTolerance >= kAudibleMoveSemitones;
    };
    if (! reaches (20.0))
        return 20.0;
    double lo = 20.0, hi = 20000.0;
    for (int step = 0; step < 48; ++step)
    {
        const double mid = (lo + hi) / 2.0;
        (reaches (mid) ? lo : hi) = mid;
    }
    return lo;
}

// Semitones a static cutoff may be lowered for a kind of sound; nothing for effects and risers.
std::optional<double> loweringLimitFor (SoundType type)
{
    switch (type)
    {
        case SoundType::bass:
        case SoundType::pluck:
        case SoundType::arp:
        case SoundType::stab:
            return 1.25;
        case SoundType::lead:
        case SoundType::keys:
            return 0.75;
        case SoundType::pad:
        case SoundType::drone:
        case SoundType::texture:
            return 0.5;
        case SoundType::fx:
        case SoundType::riser:
            break;
    }
    return std::nullopt;
}

bool isBrightnessCapable (const juce::String& model)
{
    static const std::array<juce::String, 5> models{"lp24_ladder", "lp12", "sem", "morph", "varislope_lpf"};
    return std::any_of (models.begin(), models.end(), [&] (const auto& m) { return model.equalsIgnoreCase (m); });
}

float nominalSpanOfOtherRoute (const juce::String& destination)
{
    const auto name = destination.trim();
    return name == "Resonance1" || name == "Resonance2" || name == "DelayFeedback" ? 0.28f : 0.30f;
}

const char* const kAnotherRouteServes =
    "A1 CreateFromInit preserved planned cutoff because another BRIGHTNESS route can serve primary impact.";
const char* const kStaticCutoffKept = "A1 CreateFromInit preserved planned static cutoff because required BRIGHTNESS "
                                      "headroom would materially alter sound-design intent.";

// The compile's filter preview and the route probe over it.
class BrightnessPreview
{
public:
    BrightnessPreview (const OrlunePatchCompiler& compilerToUse, const juce::ValueTree& candidateState,
                       const juce::ValueTree& seedState, const juce::String& mode, const IntentParameterCatalog& rows)
        : compiler (compilerToUse), candidate (candidateState), seed (seedState), seedMode (mode), catalog (rows)
    {
    }

    void rebuild (const VelmiraFilterCorePlan& plan)
    {
        effective = {};
        preview.emplace (compiler.previewFilterCorePlan (candidate, plan, catalog, effective));
    }

    const VelmiraFilterCorePlan& effectivePlan() const noexcept { return effective; }

    // Whether `route`, with every route of the macro to its destination at `depth`, is
    // allowed and heard on the preview.
    bool isAudible (const perf::RouteBundle& macro, const perf::RouteInput& route, float depth) const
    {
        return perf::isMacroDepthAudible (macro, route.destination, route.name, depth, *preview, seed, seedMode, effective);
    }

private:
    const OrlunePatchCompiler& compiler;
    const juce::ValueTree& candidate;
    const perf::IndexedState seed;
    const juce::String& seedMode;
    const IntentParameterCatalog& catalog;
    VelmiraFilterCorePlan effective;
    std::optional<perf::IndexedState> preview;
};
} // namespace

void OrlunePatchCompiler::applyBrightnessHeadroomCorrection (VelmiraFilterCorePlan& plan, const juce::ValueTree& state,
                                                             const juce::ValueTree& seed, const OrlunePatchRecipe& recipe,
                                                             const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                                             OrluneCompileReport& report) const
{
    const bool brightIntent = promptAsksForBrightness (spec);
    const auto limit = loweringLimitFor (spec.soundType);

    BrightnessPreview preview (*this, state, seed, recipe.seedMode, catalog);
    preview.rebuild (plan);

    for (const auto& macro : recipe.candidatePlan.performancePlan.macros)
    {
        if (! macro.role.trim().equalsIgnoreCase ("brightness") || macro.routes.isEmpty())
            continue;

        perf::RouteBundle bundle;
        bundle.reserve ((size_t) macro.routes.size());
        for (const auto& route : macro.routes)
            bundle.push_back ({route.destination, perf::destinationForName (route.destination).value_or (0), route.depth});

        const double maxBase = maxBaseCutoffFor (macro.routes.size() == 1 ? 0.35f : 0.30f);
        for (size_t index = 0; index < bundle.size(); ++index)
        {
            const auto& route = bundle[index];
            const bool filterA = route.destination == kCutoffA;
            if ((! filterA && route.destination != kCutoffB) || route.depth <= kTolerance)
                continue;
            const auto& effective = preview.effectivePlan();
            const auto& stage = filterA ? effective.filterA : effective.filterB;
            if (! stage.active || (! filterA && effective.link) || ! isBrightnessCapable (stage.model))
                continue;

            if (maxBase + kTolerance >= stage.cutoffHz)
                continue;

            // Another route of the macro may carry the audible change instead.
            bool anotherServes = false;
            for (size_t other = 0; other < bundle.size() && ! anotherServes; ++other)
            {
                const auto& candidateRoute = bundle[other];
                const float depth = std::abs (candidateRoute.depth);
                if (other == index || candidateRoute.destination == 0 || depth <= kTolerance)
                    continue;
                const float otherSpan = nominalSpanOfOtherRoute (candidateRoute.name);
                anotherServes = preview.isAudible (bundle, candidateRoute, candidateRoute.depth)
                                || (depth <= otherSpan + kTolerance
                                    && preview.isAudible (bundle, candidateRoute, std::copysign (otherSpan, candidateRoute.depth)));
            }
            if (anotherServes)
            {
                report.skippedActions.add (kAnotherRouteServes);
                continue;
            }

            const double drop = semitonesBetween (maxBase, stage.cutoffHz);
            if (limit.has_value() && drop <= *limit + kTolerance && ! brightIntent)
            {
                (filterA ? plan.filterA : plan.filterB).cutoffHz = (float) maxBase;
                report.appliedActions.add (juce::String ("A1 CreateFromInit lowered planned ") + (filterA ? "Filter-A" : "Filter-B")
                                           + " cutoff by a bounded sound-family-safe amount to create BRIGHTNESS headroom.");
                preview.rebuild (plan);
            }
            else
                report.skippedActions.add (kStaticCutoffKept);
        }
    }
}
} // namespace orlune::intent
