/*
 * Turns a prompt and a variation axis into modulation routes and performance macros, using fixed
 * tables and constants, so the same input gives the same plan. Prompt words pick a family name;
 * populateModRoutes takes such a name and copies that family's rows into the modulation plan.
 * Macros take a separate path: addAxisMacros switches on the axis, scales some depths by the
 * spec's targets and hands each macro to addPerformanceMacro, which appends it and raises the
 * request count. Nothing here empties a plan first, so callers should pass a fresh one.
 */
#include "intent/planner/ModulationPlanning.h"

#include "intent/planner/PlannerCues.h"
#include "intent/planner/PlannerMath.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orlune::intent::planner
{
namespace
{
// One family and the words that select it. A row holds up to six words; a shorter list leaves
// nulls at its end, which the search has to skip.
struct FamilyWords
{
    const char* family;
    std::array<const char*, 6> words; // lower case; unused places are null
};

// The first row with a word in the prompt decides.
constexpr std::array<FamilyWords, 12> kFamilyRows{{
    {"neuro", {"neuro", "growl", "talking bass", "reese movement", "formant motion"}},
    {"psychedelic", {"psychedelic", "psytrance", "trippy", "swirling", "lysergic", "alien"}},
    {"glitch", {"glitch", "broken", "stutter", "digital errors", "fragment", "chaotic"}},
    {"industrial", {"industrial", "machine", "mechanical", "factory", "metallic grit"}},
    {"liquid", {"liquid", "flowing", "watery", "liquid bass", "fluid"}},
    {"metallic", {"metallic", "bell", "clang", "steel", "glassy", "resonant"}},
    {"wobbling", {"wobble", "wobbling", "wub", "pulsing bass", "rhythmic movement"}},
    {"cinematic", {"cinematic", "trailer", "epic", "spacious", "film"}},
    {"organic", {"organic", "natural", "wood", "breathy", "living", "earthy"}},
    {"human", {"human-like", "human", "imperfect", "analog drift"}},
    {"alive", {"alive", "breathing", "not static"}},
    {"evolving", {"evolving", "morphing", "slowly changing", "progressive", "movement", "moving"}},
}};

// One route as constants, in the order makeRoute takes them after the family name. The clocking
// decides which timing field carries a value: "sync" rows have a division and a rate of 0, "free"
// rows have a rate and a division of -1, and "envelope" and "performance" rows have neither.
struct RouteRow
{
    const char* family;
    const char* role;
    const char* source;
    const char* destination;
    float depth;
    const char* clocking;
    const char* polarity;
    float rateHz;
    int syncDivision;
    // 1 or 2, following the row's place within its family, so the two routes of a pair do not ask
    // for the same slot.
    int preferredSlot;
    int shape;
};

// Two rows per family, the first for slot 1. "evolving" is the family of last resort.
constexpr std::array<RouteRow, 24> kRouteRows{{
    {"neuro", "neuro_filter_motion", "LFO3", "Cutoff1", 0.48f, "sync", "bipolar", 0.0f, 12, 1, 3},
    {"neuro", "neuro_warp_motion", "LFO4", "Warp1Amount", 0.28f, "sync", "bipolar", 0.0f, 9, 2, 4},
    {"psychedelic", "psychedelic_filter_steps", "LFO3", "Cutoff1", 0.34f, "sync", "bipolar", 0.0f, 12, 1, 4},
    {"psychedelic", "psychedelic_echo_build", "LFO4", "DelayFeedback", 0.12f, "sync", "unipolar", 0.0f, 10, 2, 3},
    {"glitch", "glitch_wavetable_steps", "LFO3", "WT1Position", 0.48f, "sync", "bipolar", 0.0f, 15, 1, 4},
    {"glitch", "glitch_delay_steps", "LFO4", "DelayTime", 0.24f, "sync", "unipolar", 0.0f, 12, 2, 2},
    {"industrial", "industrial_drive_pulse", "LFO3", "Filter1Drive", 0.3f, "sync", "unipolar", 0.0f, 12, 1, 2},
    {"industrial", "industrial_fm_motion", "LFO4", "FMAmount", 0.22f, "sync", "bipolar", 0.0f, 9, 2, 3},
    {"liquid", "liquid_filter_flow", "LFO3", "Cutoff1", 0.28f, "sync", "bipolar", 0.0f, 9, 1, 0},
    {"liquid", "liquid_wavetable_flow", "LFO4", "WT1Position", 0.2f, "free", "bipolar", 0.25f, -1, 2, 3},
    {"metallic", "metallic_fm_strike", "ModEnv1", "FMAmount", 0.3f, "envelope", "unipolar", 0.0f, -1, 1, 0},
    {"metallic", "metallic_spectral_shimmer", "LFO4", "WT1Position", 0.14f, "free", "bipolar", 0.7f, -1, 2, 0},
    {"wobbling", "clocked_filter_wobble", "LFO3", "Cutoff1", 0.38f, "sync", "unipolar", 0.0f, 9, 1, 0},
    {"wobbling", "clocked_wavetable_pulse", "LFO4", "WT1Position", 0.18f, "sync", "bipolar", 0.0f, 6, 2, 3},
    {"cinematic", "cinematic_space_gesture", "LFO3", "ReverbWidth", 0.12f, "free", "unipolar", 0.05f, -1, 1, 0},
    {"cinematic", "cinematic_spectral_drift", "LFO4", "WT1Position", 0.12f, "free", "bipolar", 0.08f, -1, 2, 3},
    {"organic", "organic_filter_wander", "LFO3", "Cutoff1", 0.12f, "free", "bipolar", 0.18f, -1, 1, 5},
    {"organic", "organic_velocity_air", "Velocity", "NoiseLevel", 0.08f, "performance", "unipolar", 0.0f, -1, 2, 0},
    {"human", "analog_fine_drift", "LFO3", "Osc1Fine", 0.03f, "free", "bipolar", 0.08f, -1, 1, 5},
    {"human", "velocity_filter_touch", "Velocity", "Cutoff1", 0.1f, "performance", "unipolar", 0.0f, -1, 2, 0},
    {"alive", "breathing_filter", "LFO3", "Cutoff1", 0.14f, "free", "bipolar", 0.16f, -1, 1, 0},
    {"alive", "subtle_wavetable_wander", "LFO4", "WT1Position", 0.1f, "free", "bipolar", 0.09f, -1, 2, 3},
    {"evolving", "evolving_wavetable_morph", "LFO3", "WT1Position", 0.18f, "free", "bipolar", 0.12f, -1, 1, 3},
    {"evolving", "evolving_filter_morph", "LFO4", "Cutoff1", 0.16f, "free", "bipolar", 0.07f, -1, 2, 0},
}};

// One matching row is enough here; that there are two is a rule of the table. A family must be
// spelled the same in both tables, or its prompts would fall through to "evolving".
bool hasRoutePair (const juce::String& family)
{
    return std::any_of (kRouteRows.begin(), kRouteRows.end(), [&] (const RouteRow& row) { return family == row.family; });
}
} // namespace

// Goes through the rows in order, so the table's order settles prompts that fit several families.
// "metallic grit" gives "industrial" because that row stands before "metallic", and "rhythmic
// movement" gives "wobbling" before "evolving" can claim "movement". Moving a row changes the
// result for such prompts.
juce::String modRouteFamilyForIntent (const CueSubject& subject)
{
    // The view borrows the subject's text without copying it. Table words are compared as they
    // stand, so one with a capital letter would never match the lower-cased prompt.
    const std::string_view text (subject.lowerPrompt);
    for (const auto& row : kFamilyRows)
        for (const auto* word : row.words)
            if (word != nullptr && text.find (word) != std::string_view::npos)
                return row.family;
    // The route table has no rows for "none", so populateModRoutes answers it with the "evolving"
    // pair.
    return "none";
}

void populateModRoutes (VelmiraModPlan& plan, const juce::String& family)
{
    // The loop below matches on this stored name, not on the argument, which is how an unknown
    // family still gets routes. The "evolving" rows must stay in the table, since without them the
    // fallback would plan nothing.
    plan.routeFamily = hasRoutePair (family) ? family : juce::String ("evolving");
    plan.clocking = "role_family_calibrated";
    plan.allocationMode = "create_mod1_8_variation_empty_first";

    // Table order becomes route order, so the route for slot 1 is added before the one for slot 2.
    for (const auto& row : kRouteRows)
        if (plan.routeFamily == row.family)
            plan.routes.add (makeRoute (row.role, row.source, row.destination, row.depth, row.clocking, row.polarity,
                                        row.rateHz, row.syncDivision, row.preferredSlot, row.shape));
    // Taken from the list's size, not counted up: one pair in an empty plan gives 2, and a second
    // call on the same plan would give 4.
    plan.routesRequested = plan.routes.size();
}

// Stores the values as given, with no check and no clamp on the depth. Role, source and
// destination are neighbours of one type, as are clocking and polarity, so the compiler will not
// notice swapped arguments.
VelmiraModRoutePlan makeRoute (const juce::String& role, const juce::String& source, const juce::String& destination,
                               float depth, const juce::String& clocking, const juce::String& polarity, float rateHz,
                               int syncDivision, int preferredSlot, int shape)
{
    VelmiraModRoutePlan route;
    route.role = role;
    route.source = source;
    route.destination = destination;
    route.clocking = clocking;
    route.polarity = polarity;
    route.depth = depth;
    route.rateHz = rateHz;
    route.syncDivision = syncDivision;
    route.preferredSlot = preferredSlot;
    route.shape = shape;
    return route;
}

// The route count runs on across calls: a macro with two destinations raises it by 2, and the four
// macros of MotionMatrix raise it by 5 together.
void addPerformanceMacro (VelmiraPerformancePlan& plan, int macroIndex, const juce::String& role,
                          const juce::String& label, MacroDestinations destinations)
{
    VelmiraMacroPlan macro;
    macro.macroIndex = macroIndex;
    // Both indexes start out equal. Whether another macro of the plan already uses the number is
    // not checked here.
    macro.requestedMacroIndex = macroIndex;
    macro.role = role;
    macro.label = label;

    for (const auto& [destination, depth] : destinations)
    {
        VelmiraMacroRoutePlan route;
        route.destination = destination;
        // Negative depths are allowed; addAxisMacros uses them for FilterBalance. Its own depths
        // stay between -0.18 and 0.28, so the clamp only bites for other callers, where 0.9 would
        // become 0.7.
        route.depth = std::clamp (depth, -0.7f, 0.7f);
        macro.routes.add (route);
        ++plan.routesRequested;
    }
    if (! macro.routes.isEmpty())
        plan.macros.add (macro);
}

// In each branch the macro numbers run from 1 without a gap, because a choice that depends on the
// filter plan puts either macro under the same number. Keep that when adding a macro.
void addAxisMacros (VelmiraPerformancePlan& plan, VelmiraVariationAxis axis, const CueSubject& subject,
                    SoundType plannedType, const VelmiraFilterCorePlan& filterPlan)
{
    const auto& spec = subject.spec;
    // Limiting the targets to 0..1 bounds the depths scaled by them. A NaN passes through the
    // clamp, so the targets must be finite.
    const auto a = clamped01 (spec.aggression);
    const auto m = clamped01 (spec.movement);
    const auto wet = clamped01 (spec.wetness);
    const bool bass = plannedType == SoundType::bass;
    const bool filterB = filterPlan.filterB.active;
    const bool parallel = filterPlan.routing == "parallel";

    switch (axis)
    {
        case VelmiraVariationAxis::HarmonicBody:
            addPerformanceMacro (plan, 1, "body", "BODY", {{"SubLevel", bass ? 0.24f : 0.14f}, {"Filter1Drive", 0.1f}});
            // FilterBalance is used only when the second filter stage is active; otherwise macro 2
            // moves Cutoff1. Parallel routing gives a depth of 0.2, any other routing -0.18.
            if (filterB)
                addPerformanceMacro (plan, 2, "topology", "TOPOLOGY", {{"FilterBalance", parallel ? 0.2f : -0.18f}});
            else
                addPerformanceMacro (plan, 2, "brightness", "BRIGHTNESS", {{"Cutoff1", 0.18f}});
            addPerformanceMacro (plan, 3, "air", "AIR", {{"NoiseLevel", 0.12f}});
            break;

        case VelmiraVariationAxis::MotionMatrix:
            // A movement of 0.5 gives 0.18 + 0.08 * 0.5 = 0.22 for the first depth, which ranges
            // from 0.18 to 0.26.
            addPerformanceMacro (plan, 1, "motion", "MOTION", {{"WT1Position", 0.18f + 0.08f * m}, {"LFO1_Rate", 0.1f}});
            addPerformanceMacro (plan, 2, "brightness", "BRIGHTNESS", {{"Cutoff1", 0.18f}});
            addPerformanceMacro (plan, 3, "body", "BODY", {{"SubLevel", 0.14f}});
            addPerformanceMacro (plan, 4, "level", "LEVEL", {{"Osc1Level", 0.12f}});
            break;

        case VelmiraVariationAxis::FXDepth:
            // A dry prompt gets no macro on reverb, delay or distortion. Otherwise the wetness
            // scales the first depth: 0.5 gives 0.14 + 0.1 * 0.5 = 0.19 on ReverbMix.
            if (hasDrySuppressor (subject))
            {
                addPerformanceMacro (plan, 1, "brightness", "BRIGHTNESS", {{"Cutoff1", 0.18f}});
                addPerformanceMacro (plan, 2, "body", "BODY", {{"SubLevel", 0.12f}});
                addPerformanceMacro (plan, 3, "air", "AIR", {{"NoiseLevel", 0.1f}});
            }
            else
            {
                addPerformanceMacro (plan, 1, "space", "SPACE", {{"ReverbMix", 0.14f + 0.1f * wet}, {"ReverbWidth", 0.14f}});
                addPerformanceMacro (plan, 2, "echo", "ECHO", {{"DelayMix", 0.14f}, {"DelayFeedback", 0.12f}});
                addPerformanceMacro (plan, 3, "drive", "DRIVE", {{"DistMix", 0.12f}, {"DistDrive", 0.14f}});
            }
            break;

        case VelmiraVariationAxis::PerformanceShape:
            addPerformanceMacro (plan, 1, "brightness", "BRIGHTNESS", {{"Cutoff1", 0.24f}});
            // Aggression raises both depths by the same amount: at 0.5 they are 0.17 and 0.15.
            addPerformanceMacro (plan, 2, "bite", "BITE", {{"Resonance1", 0.12f + 0.1f * a}, {"Filter1Drive", 0.1f + 0.1f * a}});
            if (filterB)
                addPerformanceMacro (plan, 3, "topology", "TOPOLOGY", {{"FilterBalance", parallel ? 0.18f : -0.16f}});
            else
                addPerformanceMacro (plan, 3, "body", "BODY", {{"SubLevel", 0.14f}});
            addPerformanceMacro (plan, 4, "weight", "WEIGHT", {{"SubLevel", 0.12f}, {"Osc1Level", 0.1f}});
            addPerformanceMacro (plan, 5, "air", "AIR", {{"NoiseLevel", 0.1f}});
            break;

        case VelmiraVariationAxis::ExperimentalEdge:
            addPerformanceMacro (plan, 1, "edge", "EDGE", {{"Filter1Drive", 0.18f + 0.1f * a}, {"DistDrive", 0.16f}});
            addPerformanceMacro (plan, 2, "tension", "TENSION", {{"Resonance1", std::min (0.14f + 0.1f * a, 0.28f)}});
            if (filterB)
                addPerformanceMacro (plan, 3, "character", "CHARACTER", {{"Filter2Drive", 0.16f}});
            else
                addPerformanceMacro (plan, 3, "brightness", "BRIGHTNESS", {{"Cutoff1", 0.18f}});
            addPerformanceMacro (plan, 4, "texture", "TEXTURE", {{"NoiseLevel", 0.12f}});
            break;

        case VelmiraVariationAxis::SafeCore:
        // An axis value without a case of its own shares this branch and so still gets two macros.
        default:
            addPerformanceMacro (plan, 1, "brightness", "BRIGHTNESS", {{"Cutoff1", 0.22f}});
            addPerformanceMacro (plan, 2, "body", "BODY", {{"SubLevel", bass ? 0.2f : 0.12f}});
            break;
    }
}
} // namespace orlune::intent::planner
