/*
 * Turns a dual-filter plan into one predictable form. Each stage is first brought to a table token
 * and finite, bounded values; the plan-level rules for routing and link then build on those
 * cleaned stages. The order matters, because the final choice of cutoff semantics reads the model
 * and active flags that the earlier steps settled.
 */
#include "intent/FilterCorePlan.h"

#include <algorithm>
#include <cmath>

namespace orlune::intent
{
namespace
{
float finiteOr (float value, float fallback)
{
    // Needed before each clamp, since std::clamp returns NaN unchanged. An infinite value also
    // takes the fallback rather than the nearer limit: an infinite resonance becomes 0, not 1.
    return std::isfinite (value) ? value : fallback;
}

bool modelIs (const juce::String& model, const char* token)
{
    return model.trim().toLowerCase() == token;
}

void canonicalizeStage (VelmiraFilterStagePlan& stage)
{
    const auto index = filterModelIndexForToken (stage.model);
    // An unknown model gives -1 and so becomes entry 1, "lp12". This runs before the inactive
    // exit, so a switched-off stage holds a table token too.
    stage.model = canonicalFilterModelTokenForIndex (index < 0 ? 1 : index);

    if (! stage.active)
    {
        stage.role = "none";
        stage.cutoffSemantic = "absolute_hz";
        stage.cutoffHz = 20000.0f;
        stage.linkedOffsetSemitones = 0.0f;
        stage.linkedSpreadSemitones = 0.0f;
        stage.resonance = 0.0f;
        stage.drive = 0.0f;
        stage.envAmount = 0.0f;
        stage.character = 0;
        return;
    }

    stage.cutoffHz = std::clamp (finiteOr (stage.cutoffHz, 20000.0f), 20.0f, 20000.0f);
    stage.linkedOffsetSemitones = std::clamp (finiteOr (stage.linkedOffsetSemitones, 0.0f), -48.0f, 48.0f);
    stage.linkedSpreadSemitones = std::clamp (finiteOr (stage.linkedSpreadSemitones, 0.0f), 0.0f, 60.0f);
    stage.resonance = std::clamp (finiteOr (stage.resonance, 0.0f), 0.0f, 1.0f);
    stage.drive = std::clamp (finiteOr (stage.drive, 0.0f), 0.0f, 1.0f);
    stage.envAmount = std::clamp (finiteOr (stage.envAmount, 0.0f), -10000.0f, 10000.0f);
    // "morph" has no character choice here and is held at 0.
    stage.character = stage.model == "morph" ? 0 : std::clamp (stage.character, 0, 3);
}
} // namespace

int filterModelIndexForToken (const juce::String& token)
{
    const auto trimmed = token.trim();
    for (size_t i = 0; i < kFilterModelTokens.size(); ++i)
        if (trimmed.equalsIgnoreCase (kFilterModelTokens[i]))
            return static_cast<int> (i);
    return -1;
}

juce::String canonicalFilterModelTokenForIndex (int index)
{
    if (index < 0 || index >= static_cast<int> (kFilterModelTokens.size()))
        return "lp12";
    return kFilterModelTokens[static_cast<size_t> (index)];
}

bool isLinkedBandWindowTopology (const VelmiraFilterCorePlan& plan)
{
    return plan.enabled && plan.link && plan.filterA.active && plan.filterB.active
           && (modelIs (plan.filterA.model, "lp24_ladder") || modelIs (plan.filterA.model, "lp12"))
           && modelIs (plan.filterB.model, "hp12");
}

void canonicalizeFilterCorePlan (VelmiraFilterCorePlan& plan)
{
    // Both stages are switched off before they are canonicalised below, which then resets their
    // values. A strategy id that is already set survives.
    if (! plan.enabled)
    {
        if (plan.strategyId.isEmpty())
            plan.strategyId = "none";
        plan.filterA.active = false;
        plan.filterB.active = false;
        plan.routing = "serial";
        plan.balance = 0.0f;
        plan.link = false;
        plan.keytrack = 1.0f;
    }

    canonicalizeStage (plan.filterA);
    canonicalizeStage (plan.filterB);

    plan.routing = plan.routing.equalsIgnoreCase ("parallel") ? "parallel" : "serial";
    plan.balance = std::clamp (finiteOr (plan.balance, 0.0f), 0.0f, 1.0f);
    plan.keytrack = std::clamp (finiteOr (plan.keytrack, 1.0f), 0.0f, 2.0f);

    auto& b = plan.filterB;
    // A link needs an active second stage to act on, so it is dropped here.
    if (! b.active)
    {
        plan.link = false;
        return;
    }
    if (! plan.link)
    {
        b.cutoffSemantic = "absolute_hz";
        return;
    }
    // A linked B keeps no envelope amount of its own.
    b.envAmount = 0.0f;
    // With "lp12" linked to "hp12" B is read as a spread and loses its resonance; with "bp12"
    // linked to "hp12" it is read as an offset and keeps it.
    if (isLinkedBandWindowTopology (plan))
    {
        b.cutoffSemantic = "linked_spread_semitones";
        b.resonance = 0.0f;
    }
    else
    {
        b.cutoffSemantic = "linked_offset_semitones";
    }
}
} // namespace orlune::intent
