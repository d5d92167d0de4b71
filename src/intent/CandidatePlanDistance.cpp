/*
 * Measures how differently two plans set a filter stage and how little their macro routing
 * overlaps, with 0 for alike and 1 for fully apart. The stage measure caps each difference at 1
 * and blends the terms by fixed weights. For macros, collectPerformanceRouteKeys reduces a plan to
 * normalised string sets that jaccardDistance can compare. Keys are added to the caller's object
 * without clearing it, so each plan needs an empty one.
 */
#include "intent/CandidatePlanDistance.h"

#include "intent/FilterCorePlan.h"

#include <algorithm>
#include <cmath>

namespace orlune::intent
{
namespace
{
// ln 1000, the log of the ratio between 20 kHz and 20 Hz, so that the full clamped range gives a
// distance of 1.
constexpr double kLnThousand = 6.9077554;

double cutoffTerm (const VelmiraFilterStagePlan& a, const VelmiraFilterStagePlan& b)
{
    const auto semantic = a.cutoffSemantic.trim();
    if (! semantic.equalsIgnoreCase (b.cutoffSemantic.trim()))
        return 1.0;
    if (semantic.equalsIgnoreCase ("absolute_hz"))
    {
        // The clamp keeps the ratio positive and its log finite. 200 Hz against 2000 Hz gives ln
        // 10 / ln 1000, about 0.33.
        const auto ca = std::clamp (static_cast<double> (a.cutoffHz), 20.0, 20000.0);
        const auto cb = std::clamp (static_cast<double> (b.cutoffHz), 20.0, 20000.0);
        return std::min (1.0, std::abs (std::log (cb / ca)) / kLnThousand);
    }
    if (semantic.equalsIgnoreCase ("linked_offset_semitones"))
        return std::min (1.0, std::abs (static_cast<double> (a.linkedOffsetSemitones) - b.linkedOffsetSemitones) / 96.0);
    if (semantic.equalsIgnoreCase ("linked_spread_semitones"))
        return std::min (1.0, std::abs (static_cast<double> (a.linkedSpreadSemitones) - b.linkedSpreadSemitones) / 60.0);
    return 1.0;
}

bool hasCharacter (const VelmiraFilterStagePlan& stage)
{
    return filterModelIndexForToken (stage.model) >= 0 && ! stage.model.trim().equalsIgnoreCase ("morph");
}

std::string lowerTrimmed (const juce::String& text)
{
    return text.trim().toLowerCase().toStdString();
}
} // namespace

float stageControlDistance (const VelmiraFilterStagePlan& a, const VelmiraFilterStagePlan& b, bool skipEnvAmount,
                            bool skipResonance)
{
    const auto c = cutoffTerm (a, b);
    const auto r = skipResonance ? 0.0 : std::min (1.0, std::abs (static_cast<double> (a.resonance) - b.resonance));
    const auto e = skipEnvAmount ? 0.0 : std::min (1.0, std::abs (static_cast<double> (a.envAmount) - b.envAmount) / 20000.0);
    const auto d = std::min (1.0, std::abs (static_cast<double> (a.drive) - b.drive));
    const auto h = hasCharacter (a) && hasCharacter (b) ? std::min (1.0, std::abs (a.character - b.character) / 3.0) : 0.0;
    // The weights add up to 1. A skipped term gives 0 and the others are not rescaled, so with
    // both flags set the distance stays at or below 0.65.
    return static_cast<float> (std::clamp (0.4 * c + 0.2 * r + 0.15 * d + 0.15 * e + 0.1 * h, 0.0, 1.0));
}

void collectPerformanceRouteKeys (const VelmiraMacroPlan* macros, int count, PerformanceRouteKeys& keys)
{
    for (int i = 0; i < count; ++i)
    {
        const auto& macro = macros[i];
        if (macro.appliedMacroIndex < 1 || macro.appliedMacroIndex > 8)
            continue;

        const auto role = lowerTrimmed (macro.role);
        bool anyRoute = false;
        for (const auto& route : macro.routes)
        {
            const auto destination = lowerTrimmed (route.destination);
            if (! route.applied || destination.empty() || ! std::isfinite (route.depth))
                continue;
            const auto key = role + "#" + destination;
            keys.routes.insert (key);
            // When two routes share a role and destination, the set holds one key and the later
            // route's depth replaces the earlier one.
            keys.depths[key] = route.depth;
            anyRoute = true;
        }
        if (anyRoute)
            keys.roles.insert (role);
    }
}

float jaccardDistance (const std::set<std::string>& a, const std::set<std::string>& b)
{
    // Without this return the union would be 0 and the division below would yield NaN.
    if (a.empty() && b.empty())
        return 0.0f;

    size_t shared = 0;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end() && ib != b.end();)
    {
        if (*ia < *ib)
            ++ia;
        else if (*ib < *ia)
            ++ib;
        else
        {
            ++shared;
            ++ia;
            ++ib;
        }
    }
    const auto unionSize = a.size() + b.size() - shared;
    return static_cast<float> (1.0 - static_cast<double> (shared) / static_cast<double> (unionSize));
}
} // namespace orlune::intent
