/*
 * Turns a dual-filter plan into one of three results: a rejection text, nothing to do for a
 * disabled plan, or an ordered list of parameter writes with the plan that matches them. The
 * helpers edit one working copy in turn, so the caller's plan stays as it was. Their order
 * matters: choosing the strategy can switch linking off before the link check runs, and the shaper
 * and cutoffs must be settled before the writes are listed. No parameter state is touched here;
 * the compiler's filter stage makes the writes.
 */
#include "intent/compiler/FilterCoreDecision.h"

#include "intent/FilterCorePlan.h"

#include <algorithm>
#include <cmath>

namespace orlune::intent
{
namespace
{
constexpr float kLowestCutoffHz = 25.0f;
constexpr float kHighestCutoffHz = 18000.0f;
constexpr int kMorphModelIndex = 8;

// Models whose cutoff a linked partner can follow; formant, comb, vowel and phase filters
// place their peaks by other rules.
bool linkAllowed (const juce::String& model)
{
    static const juce::StringArray models{"lp24_ladder", "lp12", "hp12", "bp12", "notch",
                                          "peak",        "morph", "sem",  "varislope_lpf"};
    return models.contains (model, true);
}

// An inactive stage passes with any token, even an empty one. A negative index is the sign of an
// unknown token.
bool hasUnknownModel (const VelmiraFilterStagePlan& stage)
{
    return stage.active && filterModelIndexForToken (stage.model) < 0;
}

// The first matching case wins, in this order: no second filter, high-pass cleanup, parallel,
// linked, then the serial models. Moving a case changes which balance and strategy a plan with
// several of these traits gets.
void chooseStrategy (VelmiraFilterCorePlan& plan)
{
    auto& b = plan.filterB;
    if (! b.active)
    {
        plan.strategyId = "single_stage_safe";
        return;
    }
    // This role overrides the plan's own model, link and routing, so a cleanup stage that arrives
    // linked or parallel leaves serial, with its own cutoff in hertz.
    if (b.role == "highpass_cleanup")
    {
        b.model = "hp12";
        b.cutoffSemantic = "absolute_hz";
        plan.link = false;
        plan.routing = "serial";
        plan.balance = 0.45f;
        plan.strategyId = "serial_body_articulation";
        return;
    }
    if (plan.routing == "parallel")
    {
        plan.balance = 0.5f;
        plan.strategyId = "parallel_dual_color";
        return;
    }
    if (plan.link)
    {
        plan.balance = 0.55f;
        plan.strategyId = isLinkedBandWindowTopology (plan) ? "linked_band_window" : "linked_color_offset";
        return;
    }

    if (b.model == "phase")
    {
        plan.balance = 0.6f;
        plan.strategyId = "serial_body_phase";
    }
    else if (b.model == "formant")
    {
        plan.balance = 0.55f;
        plan.strategyId = "serial_body_formant";
    }
    else if (b.model == "comb")
    {
        plan.balance = 0.5f;
        plan.strategyId = "serial_body_comb";
        // The comb is the one case that also limits drive: 0.2 becomes 0.38, 0.9 becomes 0.62 and
        // 0.5 is kept.
        b.drive = std::clamp (b.drive, 0.38f, 0.62f);
    }
    else if (plan.strategyId == "performance_balance")
    {
        // The strategy id that came in with the plan survives here and just the balance is set.
        // The earlier cases would have replaced it.
        plan.balance = 0.5f;
    }
    else
    {
        plan.balance = 0.55f;
        plan.strategyId = "serial_body_articulation";
    }
}

// Gives the first failure, or an empty string when the plan holds. With Link on, Filter-A's model
// is tested even if Filter-B is inactive.
juce::String firstFailedCheck (const VelmiraFilterCorePlan& plan)
{
    if (! plan.filterA.active)
        return "enabled plan requires active Filter-A.";
    if (plan.filterB.active && plan.filterB.role.trim().isEmpty())
        return "active Filter-B requires a meaningful semantic role.";
    if (plan.link && (! linkAllowed (plan.filterA.model) || (plan.filterB.active && ! linkAllowed (plan.filterB.model))))
        return "Link requested for a model outside the automatic Link domain.";
    return {};
}

// Fits the cutoffs into 25..18000 Hz and returns the value of FILTER2_CUTOFF: an absolute
// cutoff, or with Link the link amount (spread 0..60 or offset -48..48 semitones) placed on
// the 20 Hz..20 kHz logarithmic scale.
float fitCutoffs (VelmiraFilterCorePlan& plan)
{
    auto& a = plan.filterA;
    auto& b = plan.filterB;
    a.cutoffHz = std::clamp (a.cutoffHz, kLowestCutoffHz, kHighestCutoffHz);
    auto bHz = std::clamp (b.cutoffHz, kLowestCutoffHz, kHighestCutoffHz);
    if (! b.active)
        return bHz;

    if (! plan.link)
    {
        b.cutoffSemantic = "absolute_hz";
        b.cutoffHz = bHz;
        return bHz;
    }

    const auto aHz = a.cutoffHz;
    float position = 0.0f;
    if (isLinkedBandWindowTopology (plan))
    {
        // The spread may reach no further than the nearer limit. At 1000 Hz there are about 50
        // semitones up to 18000 Hz and 64 down to 25 Hz, so the spread is held to about 50; with
        // Filter-A at either limit it is 0.
        const auto room = std::clamp (std::min (12.0f * std::log2 (kHighestCutoffHz / std::min (aHz, kHighestCutoffHz)),
                                                12.0f * std::log2 (std::max (aHz, kLowestCutoffHz) / kLowestCutoffHz)),
                                      0.0f, 60.0f);
        b.linkedSpreadSemitones = std::clamp (b.linkedSpreadSemitones, 0.0f, room);
        b.cutoffSemantic = "linked_spread_semitones";
        b.resonance = 0.0f;
        position = b.linkedSpreadSemitones / 60.0f;
    }
    else
    {
        // The offset is limited as a frequency, then turned back into semitones. From 12000 Hz,
        // +12 asks for 24000 Hz, is cut to 18000 Hz and is stored as about +7.02, which gives
        // position 0.573 and a returned value near 1048 Hz.
        const auto target = std::clamp (aHz * std::exp2 (b.linkedOffsetSemitones / 12.0f), kLowestCutoffHz,
                                         kHighestCutoffHz);
        b.linkedOffsetSemitones = 12.0f * std::log2 (target / aHz);
        b.cutoffSemantic = "linked_offset_semitones";
        position = (b.linkedOffsetSemitones + 48.0f) / 96.0f;
    }
    // A linked Filter-B gets no envelope write, so zero here keeps the applied plan in step with
    // the writes.
    b.envAmount = 0.0f;
    // Position 0 gives 20 Hz, 0.5 about 632 Hz and 1 gives 20000 Hz, so a linked offset of 0
    // semitones is stored as about 632 Hz.
    return 20.0f * std::pow (1000.0f, position);
}

// The state-variable models (LP12 .. Peak) shape their output by the stage's Character. The
// second shaper, y - y^3/3, is unbounded: past the drive gain it folds over and grows with the
// cube, so a bright, driven input plays tens of dB over full scale. A generated stage takes the
// first shaper instead, tanh, the same curve for small signals that never exceeds 1.
constexpr int kFirstSvfModelIndex = 1;
constexpr int kLastSvfModelIndex = 5;
constexpr int kUnboundedSvfShaper = 1;

void boundOutputShaper (VelmiraFilterStagePlan& stage)
{
    const auto index = filterModelIndexForToken (stage.model);
    if (stage.active && index >= kFirstSvfModelIndex && index <= kLastSvfModelIndex
        && stage.character == kUnboundedSvfShaper)
        stage.character = 0;
}

// A negative index or the morph model gets no character write, so that parameter keeps the value
// it had.
bool writesCharacter (int modelIndex)
{
    return modelIndex >= 0 && modelIndex != kMorphModelIndex;
}
} // namespace

FilterCoreDecision decideFilterCorePlan (const VelmiraFilterCorePlan& plan)
{
    FilterCoreDecision decision;
    decision.appliedPlan = plan;

    // Tokens are checked before canonicalization so that the message quotes the token exactly as
    // the caller gave it.
    if (hasUnknownModel (plan.filterA))
    {
        decision.rejection = "Filter-A has unknown model token '" + plan.filterA.model + "'.";
        return decision;
    }
    if (hasUnknownModel (plan.filterB))
    {
        decision.rejection = "Filter-B has unknown model token '" + plan.filterB.model + "'.";
        return decision;
    }

    auto& applied = decision.appliedPlan;
    canonicalizeFilterCorePlan (applied);
    // A disabled plan returns with an empty rejection and applies still false, which the caller
    // takes as nothing to write and no error.
    if (! applied.enabled)
        return decision;

    chooseStrategy (applied);
    decision.rejection = firstFailedCheck (applied);
    if (decision.rejection.isNotEmpty())
        return decision;

    boundOutputShaper (applied.filterA);
    boundOutputShaper (applied.filterB);
    // This call also changes both stages in place, so it has to come before the cutoff, resonance
    // and envelope values are read below.
    const auto filter2Cutoff = fitCutoffs (applied);
    const auto& a = applied.filterA;
    const auto& b = applied.filterB;
    auto& writes = decision.writes;
    const auto indexA = filterModelIndexForToken (a.model);
    writes.push_back ({"FILTER1_TYPE", static_cast<float> (indexA)});
    writes.push_back ({"FILTER1_CUTOFF", a.cutoffHz});
    writes.push_back ({"FILTER1_RESONANCE", a.resonance});
    writes.push_back ({"FILTER1_DRIVE", a.drive});
    writes.push_back ({"FILTER1_ENV_AMOUNT", a.envAmount});
    if (writesCharacter (indexA))
        writes.push_back ({"FILTER1_CHARACTER", static_cast<float> (a.character)});
    writes.push_back ({"FILTER_LINK", applied.link ? 1.0f : 0.0f});
    writes.push_back ({"FILTER_ROUTING", applied.routing.equalsIgnoreCase ("parallel") ? 1.0f : 0.0f});
    writes.push_back ({"FILTER_BALANCE", applied.balance});
    writes.push_back ({"KEYTRACK", applied.keytrack});

    if (b.active)
    {
        const auto indexB = filterModelIndexForToken (b.model);
        writes.push_back ({"FILTER2_TYPE", static_cast<float> (indexB)});
        writes.push_back ({"FILTER2_CUTOFF", filter2Cutoff});
        writes.push_back ({"FILTER2_DRIVE", b.drive});
        if (! applied.link)
            writes.push_back ({"FILTER2_ENV_AMOUNT", b.envAmount});
        // A linked band window had its resonance zeroed during fitting, and the parameter itself
        // is left alone.
        if (! isLinkedBandWindowTopology (applied))
            writes.push_back ({"FILTER2_RESONANCE", b.resonance});
        if (writesCharacter (indexB))
            writes.push_back ({"FILTER2_CHARACTER", static_cast<float> (b.character)});
    }

    decision.applies = true;
    return decision;
}
} // namespace orlune::intent
