/*
 * Builds one candidate plan from an intent spec, a sound type and a variation axis.
 * makeCandidatePlan decides once whether the prompt is dry, then hands the same plan by reference
 * to helpers that each fill in their part: specificity, effects, parameter families, filters and
 * performance. Order matters, because the performance step reads the finished filter plan, and
 * inside the filter step each stage's model is chosen before the topology and the values that
 * depend on it. Styles, models and roles travel as strings that later steps compare, so a renamed
 * label must change wherever it is tested. The helpers here keep no state between calls.
 */
#include "intent/planner/CandidatePlanConstruction.h"

#include "intent/FilterCorePlan.h"
#include "intent/ReverbWords.h"
#include "intent/planner/ModulationPlanning.h"
#include "intent/planner/PlannerCues.h"
#include "intent/planner/PlannerMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orlune::intent::planner
{
namespace
{
// Keeps the order of first insertion and drops repeats, so several steps can name the same family
// without checking what is already listed.
void addAll (juce::StringArray& list, std::initializer_list<const char*> values)
{
    for (const auto* value : values)
        list.addIfNotAlreadyThere (value);
}

// Tokens of the prompt split at blank, tab, CR and LF, counting the empty ones between
// adjacent separators; an empty prompt has none.
int promptTokenCount (const juce::String& text)
{
    if (text.isEmpty())
        return 0;
    // Starts at one because n separators make n + 1 tokens: "warm pad" gives 2, and the same words
    // with two blanks between them give 3.
    int count = 1;
    for (const auto* c = text.toRawUTF8(); *c != 0; ++c)
        if (*c == ' ' || *c == '\t' || *c == '\r' || *c == '\n')
            ++count;
    return count;
}

// Counts entries over all four lists, so a word present in two of them counts twice. Blank entries
// and "generated", in any letter case, add nothing.
int specificDescriptorCount (const OrluneIntentSpec& spec)
{
    int count = 0;
    for (const auto* list : {&spec.descriptors, &spec.performanceDescriptors, &spec.fxDescriptors, &spec.genreContext})
        for (const auto& entry : *list)
            if (entry.isNotEmpty() && ! entry.equalsIgnoreCase ("generated"))
                ++count;
    return count;
}

void planSpecificity (VelmiraCandidatePlan& plan, const OrluneIntentSpec& spec, bool dry)
{
    // Tokens add at most 0.48 and descriptors at most 0.63, so long prompts level off. Four
    // tokens, two descriptors, a dry prompt and a polyphony other than Mono give 0.24 + 0.18 +
    // 0.14 + 0.05 = 0.61.
    auto s = 0.06 * std::min (promptTokenCount (spec.redactedPrompt), 8) + 0.09 * std::min (specificDescriptorCount (spec), 7);
    if (dry)
        s += 0.14;
    if (spec.polyphony != IntentPolyphony::Mono)
        s += 0.05;
    // One bonus however many of these traits are strong; formant counts from a lower threshold
    // than the others.
    if (spec.pluckiness > 0.45f || spec.analog > 0.45f || spec.digital > 0.45f || spec.metallic > 0.45f
        || spec.formant > 0.35f)
        s += 0.08;

    // The parts can add up to more than 1, since tokens and descriptors alone reach 1.11.
    const auto specificity = std::clamp (s, 0.0, 1.0);
    plan.promptSpecificity01 = static_cast<float> (specificity);
    // Maps specificity 0..1 onto 0.78..0.82, so a specificity of 0.5 gives 0.80.
    plan.adaptiveDiversityTarget = static_cast<float> (std::clamp (0.78 + 0.04 * specificity, 0.78, 0.82));
    plan.maxMutationPasses = 2;
}

// Called for dry prompts only. The wet family is always suppressed, while delay, reverb and chorus
// each need the dry text or a descriptor from their own list. With "no-delay" as the sole match,
// delay is suppressed but reverb and chorus are not.
void planDrySuppression (VelmiraCandidatePlan& plan, const CueSubject& cue)
{
    const auto& spec = cue.spec;
    const bool textDry = promptAsksForDry (cue);
    auto& suppressed = plan.fxPlan.suppressed;
    addAll (plan.suppressedFamilies, {"wet_fx"});
    if (textDry || descriptorPresentAny (spec, {"no-delay", "dry", "no-space", "less-wet", "minimal", "upfront", "close"}))
        addAll (suppressed, {"delay"});
    if (textDry || descriptorPresentAny (spec, {"no-reverb", "dry", "no-space", "less-wet", "minimal", "upfront", "close"}))
        addAll (suppressed, {"reverb"});
    // "less-wet" is absent from this list: it takes away delay and reverb but by itself leaves the
    // chorus alone.
    if (textDry || descriptorPresentAny (spec, {"dry", "no-space", "minimal", "upfront", "close"}))
    {
        addAll (plan.suppressedFamilies, {"mod_fx"});
        addAll (suppressed, {"chorus"});
    }
}

// The first match wins, so the order of the tests is the priority: refusals come before any style,
// and a prompt matching both "dub" and "ping pong" becomes "dub".
juce::String delayStyleFor (const CueSubject& cue, bool dry)
{
    const auto& spec = cue.spec;
    // A delay the prompt turns down is not planned ("less delay").
    if (dry || descriptorPresentAny (spec, {"no-delay", "dry", "no-space"})
        || promptTurnsDownAny (spec, {"delay", "echo", "wet"}))
        return "none";

    // Words such as "trance", "dotted" or "wow" also describe sounds without a delay, so further
    // down they choose a style only when this flag confirms that a delay or echo was named.
    const bool mentioned = descriptorPresentAny (spec, {"delay", "echo"}) || promptContainsAny (cue, {"delay", "echo"});
    if (promptContainsAny (cue, {"slapback", "rockabilly", "short echo", "close echo"}))
        return "slapback";
    if (promptContainsAny (cue, {"dub", "reggae delay", "psychedelic echo", "feedback delay"}))
        return "dub";
    if (promptContainsAny (cue, {"ping pong", "ping-pong", "stereo delay", "bouncing delay", "wide echo"}))
        return "ping_pong";
    if (mentioned && promptContainsAny (cue, {"clocked", "tempo synced", "tempo-synced", "dotted", "triplet", "trance"}))
        return "clocked";
    if (promptContainsAny (cue, {"dotted delay", "triplet delay", "trance delay"}))
        return "clocked";
    if (promptContainsAny (cue, {"tape delay", "analog echo", "old echo", "warm delay"}))
        return "tape";
    if (mentioned && promptContainsAny (cue, {"wow", "flutter"}))
        return "tape";
    // A delay that was named but matched no style still gets a plan of its own; a prompt that
    // names none ends as "none".
    return mentioned ? "generic_delay" : "none";
}

juce::String reverbStyleFor (const CueSubject& cue, bool dry)
{
    using lexicon::SpaceKind;
    const auto& spec = cue.spec;
    // Nor a reverb it turns down.
    if (dry || descriptorPresentAny (spec, {"no-reverb", "dry", "no-space"})
        || promptTurnsDownAny (spec, {"reverb", "space", "wet"}))
        return "none";
    // The first space the words name, of every size ("a tiny room", "a big hall").
    if (const auto style = namedSpaceStyle (spec))
        return *style;
    // A reverb or a space named without its kind, a sound drenched or soaked, or one in a
    // reverb engine's space, asks for a reverb as a hall plays it.
    if (descriptorPresentAny (spec, {"reverb", "space", "shimmer"}))
        return "generic_reverb";
    for (const auto kind : {SpaceKind::reverb, SpaceKind::shimmer, SpaceKind::space, SpaceKind::drenched,
                            SpaceKind::engineSpace})
        if (promptSaysSpace (spec, kind))
            return "generic_reverb";
    return "none";
}

// Dryness reaches the delay, reverb and spatial styles; the modulation style is decided by
// descriptors and prompt words alone. The three styles must be set before explicitFxPrompt, which
// is derived from them.
void planFx (VelmiraCandidatePlan& plan, const CueSubject& cue, VelmiraVariationAxis axis, bool dry)
{
    const auto& spec = cue.spec;
    auto& fx = plan.fxPlan;
    fx.delayStyle = delayStyleFor (cue, dry);
    fx.reverbStyle = reverbStyleFor (cue, dry);

    // An outright refusal also lists the family and the chorus as suppressed. Merely turning it
    // down, in the next branch, only sets the style to "none", and that branch has to precede the
    // positive words because a phrase like "less chorus" contains one of them.
    if (descriptorPresent (spec, "no-chorus")
        || promptContainsAny (cue, {"no chorus", "without chorus", "no ensemble", "without ensemble"}))
    {
        fx.modulationStyle = "none";
        addAll (plan.suppressedFamilies, {"mod_fx"});
        addAll (fx.suppressed, {"chorus"});
    }
    else if (promptTurnsDownAny (spec, {"chorus", "ensemble", "phaser"}))
        fx.modulationStyle = "none";
    else if (promptContainsAny (cue, {"phaser", "phasey", "phase sweep", "swirling phase"}))
        fx.modulationStyle = "phaser";
    else if (promptContainsAny (cue, {"ensemble", "lush chorus", "wide chorus", "chorused", "chorus"}))
        fx.modulationStyle = "ensemble";
    else
        fx.modulationStyle = "none";

    // The spatial style is left out on purpose of this flag: width or wetness in the spec does not
    // count as an effect the prompt named.
    fx.explicitFxPrompt = fx.delayStyle != "none" || fx.reverbStyle != "none" || fx.modulationStyle != "none";
    const bool spatial = descriptorPresentAny (spec, {"delay", "echo", "dub", "reverb", "space", "spatial", "wide", "shimmer",
                                                      "cinematic", "polished"})
                         || spec.wetness > 0.42f || spec.width > 0.62f;
    fx.spatialStyle = ! dry && spatial ? "polished_width" : "none";
    // Only ever clears the flag; in other cases the plan keeps the value it was created with.
    if (axis == VelmiraVariationAxis::FXDepth || fx.explicitFxPrompt)
        fx.secondaryControlsDeferred = false;
}

// The axis decides which parameter families a candidate works on, and the spec only tints the
// overlays. Modulation routes are filled for MotionMatrix and ExperimentalEdge alone. The envelope
// family is added after the switch, where a repeat from PerformanceShape or SafeCore is dropped.
void planFamilies (VelmiraCandidatePlan& plan, const CueSubject& cue, SoundType type, VelmiraVariationAxis axis,
                   bool dry)
{
    const auto& spec = cue.spec;
    auto& families = plan.primaryParamFamilies;
    auto& overlays = plan.bodyOverlays;
    switch (axis)
    {
        case VelmiraVariationAxis::HarmonicBody:
            addAll (families, {"osc_body", "wavetable", "unison", "filter"});
            // Exactly one of the two body overlays is chosen; a bass energy of 0.45 itself still
            // gives "body_air".
            addAll (overlays, {spec.bassEnergy > 0.45f ? "body_low_weight" : "body_air"});
            if (spec.metallic > 0.35f)
                addAll (overlays, {"metallic_edge"});
            break;
        case VelmiraVariationAxis::MotionMatrix:
            addAll (families, {"modulation", "wavetable", "filter"});
            addAll (overlays, {hasPsyMovementCue (spec) ? "psy_movement" : "motion_slow"});
            populateModRoutes (plan.modPlan, modRouteFamilyForIntent (cue));
            break;
        case VelmiraVariationAxis::FXDepth:
            addAll (families, {"FX_delay", "FX_reverb", "FX_chorus_phaser", "width"});
            addAll (overlays, {dry ? "dry_forward" : "polish_wide"});
            if (descriptorPresentAny (spec, {"cinematic", "space"}))
                addAll (overlays, {"cinematic_space"});
            break;
        case VelmiraVariationAxis::PerformanceShape:
            addAll (families, {"envelope", "performance", "filter"});
            addAll (overlays, {"playable_articulation"});
            break;
        case VelmiraVariationAxis::ExperimentalEdge:
            addAll (families, {"experimental", "distortion", "warp", "modulation"});
            addAll (overlays, {hasPsyMovementCue (spec) ? "psy_movement" : "grit_drive"});
            if (spec.metallic > 0.35f || spec.digital > 0.45f)
                addAll (overlays, {"metallic_edge"});
            populateModRoutes (plan.modPlan, modRouteFamilyForIntent (cue));
            break;
        case VelmiraVariationAxis::SafeCore:
        default:
            addAll (families, {"envelope", "filter", "osc_core"});
            addAll (overlays, {dry ? "dry_forward" : "minimal_clean"});
            break;
    }
    // Their envelope is their character on every axis: a pad or drone swells, a texture
    // sustains, a pluck decays, a bell rings down.
    if (type == SoundType::pad || type == SoundType::pluck || type == SoundType::drone || type == SoundType::texture
        || descriptorPresentAny (spec, {"bell"}))
        addAll (families, {"envelope"});
}

// Models that may take part in a linked pair. "formant", "phase" and "comb" are not among them.
bool onFilterAllowList (const juce::String& model)
{
    for (const auto* allowed : {"lp24_ladder", "lp12", "hp12", "bp12", "notch", "peak", "morph", "sem", "varislope_lpf"})
        if (model == allowed)
            return true;
    return false;
}

bool isLowPassBody (const juce::String& model)
{
    return model == "lp24_ladder" || model == "lp12";
}

// The role depends on the sound type alone, not on the axis or the chosen model. The return after
// the switch covers values that no case names.
const char* filterARole (SoundType type)
{
    switch (type)
    {
        case SoundType::bass: return "body_containment";
        case SoundType::pad:
        case SoundType::drone: return "harmonic_body";
        case SoundType::pluck: return "attack_shape";
        case SoundType::arp: return "spectral_gate";
        case SoundType::lead:
        case SoundType::keys:
        case SoundType::fx:
        case SoundType::riser:
        case SoundType::texture:
        case SoundType::stab: return "primary_tone";
    }
    return "primary_tone";
}

// Spec values clamped to 0..1, filled by position in makeFilterCorePlan in this order: aggression,
// warmth, movement, metallic, formant, brightness, pluckiness. All are floats, so reordering the
// members would swap their meaning without a compile error.
struct Targets
{
    float a, w, m, mt, f, b, p;
};

// SafeCore takes the ladder for a bass or a warm sound. HarmonicBody weighs warmth against
// digital: 0.4 against 0.6 gives "sem", and a tie gives the ladder.
const char* filterAModel (const OrluneIntentSpec& spec, const Targets& t, SoundType type, VelmiraVariationAxis axis)
{
    switch (axis)
    {
        case VelmiraVariationAxis::SafeCore:
            return type == SoundType::bass || t.w >= 0.56f ? "lp24_ladder" : "lp12";
        case VelmiraVariationAxis::HarmonicBody: return t.w >= spec.digital ? "lp24_ladder" : "sem";
        case VelmiraVariationAxis::MotionMatrix: return t.m >= 0.58f ? "morph" : "lp12";
        case VelmiraVariationAxis::FXDepth: return "lp12";
        case VelmiraVariationAxis::PerformanceShape: return type == SoundType::bass ? "lp24_ladder" : "lp12";
        case VelmiraVariationAxis::ExperimentalEdge:
        default:
            // Formant is tested before metallic and wins when both are strong: formant 0.6 with
            // metallic 0.9 gives "formant". Aggression counts only when neither passes 0.52.
            if (t.f > 0.52f)
                return "formant";
            if (t.mt > 0.52f)
                return "phase";
            return t.a > 0.62f ? "varislope_lpf" : "sem";
    }
}

// Sets what the stage is, not how it sounds; cutoff, resonance, drive and the other values are
// written afterwards.
void setStage (VelmiraFilterStagePlan& stage, const char* model, const char* role)
{
    stage.active = true;
    stage.model = model;
    stage.role = role;
}

void setCleanupStage (VelmiraFilterStagePlan& stage)
{
    // planTopology recognises a cleanup stage by this role string, so the two must stay the same.
    setStage (stage, "hp12", "highpass_cleanup");
}

// Filter B by axis; leaves it inactive where the candidate keeps one stage.
void planFilterB (VelmiraFilterStagePlan& b, const Targets& t, SoundType type, VelmiraVariationAxis axis,
                  const juce::String& modelA, bool cleanup)
{
    if (axis == VelmiraVariationAxis::HarmonicBody)
    {
        // One combination matches no branch: without a cleanup request, a low-pass in filter A on
        // a sound other than bass leaves filter B inactive.
        if (cleanup)
            setCleanupStage (b);
        else if (type == SoundType::bass && isLowPassBody (modelA))
            setCleanupStage (b);
        else if (type == SoundType::bass || ! isLowPassBody (modelA))
            setStage (b, "peak", "secondary_color");
        return;
    }
    // A cleanup request outranks the axis, and so gives SafeCore and FXDepth a second stage they
    // would not have otherwise.
    if (cleanup)
    {
        setCleanupStage (b);
        return;
    }
    switch (axis)
    {
        case VelmiraVariationAxis::MotionMatrix:
            if (t.mt > 0.4f)
                setStage (b, "sem", "spectral_articulation");
            else
                setStage (b, "peak", "resonant_edge");
            break;
        case VelmiraVariationAxis::PerformanceShape:
            if (type == SoundType::bass || type == SoundType::lead || type == SoundType::pluck || type == SoundType::arp)
                setCleanupStage (b);
            else
                setStage (b, "sem", "spectral_articulation");
            break;
        case VelmiraVariationAxis::ExperimentalEdge:
            // Uses the same thresholds as filterAModel, so the stages pair up: "formant" in A
            // meets "comb" in B, and a metallic sound without strong formant gets "phase" in both.
            if (t.f > 0.52f)
                setStage (b, "comb", "comb_resonance");
            else if (t.mt > 0.52f)
                setStage (b, "phase", "phase_motion");
            else
                setStage (b, "sem", "resonant_edge");
            break;
        // These keep a single stage; HarmonicBody has already returned above and is listed to
        // complete the switch.
        case VelmiraVariationAxis::SafeCore:
        case VelmiraVariationAxis::FXDepth:
        case VelmiraVariationAxis::HarmonicBody: break;
    }
}

// Expects an active filter B. The first match wins, and the cleanup role is tested before the
// axis, so a cleanup stage on MotionMatrix stays serial instead of going parallel.
void planTopology (VelmiraFilterCorePlan& plan, VelmiraVariationAxis axis)
{
    const auto& modelB = plan.filterB.model;
    plan.link = false;
    plan.routing = "serial";

    if (plan.filterB.role == "highpass_cleanup")
    {
        plan.filterB.model = "hp12";
        plan.balance = 0.45f;
        plan.strategyId = "serial_body_articulation";
    }
    else if (axis == VelmiraVariationAxis::MotionMatrix)
    {
        plan.routing = "parallel";
        plan.balance = 0.5f;
        plan.strategyId = "parallel_dual_color";
    }
    else if (axis == VelmiraVariationAxis::HarmonicBody && onFilterAllowList (plan.filterA.model)
             && onFilterAllowList (modelB))
    {
        // Reached with "sem" in filter A and "peak" in filter B, as the other HarmonicBody pairs
        // are cleanup stages. planFilterBValues reads this flag, so the topology has to be planned
        // first.
        plan.link = true;
        plan.balance = 0.55f;
        plan.strategyId = "linked_color_offset";
    }
    else if (axis == VelmiraVariationAxis::PerformanceShape)
    {
        plan.balance = 0.5f;
        plan.strategyId = "performance_balance";
    }
    else if (modelB == "phase")
    {
        plan.balance = 0.6f;
        plan.strategyId = "serial_body_phase";
    }
    else if (modelB == "formant")
    {
        plan.balance = 0.55f;
        plan.strategyId = "serial_body_formant";
    }
    else if (modelB == "comb")
    {
        plan.balance = 0.5f;
        plan.strategyId = "serial_body_comb";
    }
    else
    {
        plan.balance = 0.55f;
        plan.strategyId = "serial_body_articulation";
    }
}

// Expresses filter B's cutoff in one of two ways: as an offset in semitones when the stages are
// linked, else as a frequency in Hz. cutoffSemantic tells which of the two fields was written.
void planFilterBValues (VelmiraFilterCorePlan& plan, const OrluneIntentSpec& spec, const Targets& t,
                        VelmiraVariationAxis axis)
{
    auto& b = plan.filterB;
    const bool comb = b.model == "comb";
    b.resonance = std::clamp (0.08f + 0.18f * t.a + 0.12f * t.mt, 0.0f, 0.72f);
    // A comb is driven by aggression, from 0.02 up to 0.28. The other models stay near 0.5 and
    // lean slightly with brightness, between 0.41 and 0.59.
    b.drive = comb ? std::clamp (0.02f + 0.26f * t.a, 0.0f, 0.72f) : std::clamp (0.5f + 0.18f * (t.b - 0.5f), 0.38f, 0.62f);
    // Movement of 0.35 is the neutral point: 0.6 gives +600, and 0 gives -840, an envelope that
    // pulls the other way.
    b.envAmount = std::clamp (2400.0f * (t.m - 0.35f), -5000.0f, 5000.0f);
    b.character = std::clamp (nearest (2.0 * t.mt + 0.8 * t.a), 0, 3);

    if (plan.link)
    {
        const auto limit = axis == VelmiraVariationAxis::ExperimentalEdge ? 24.0f : 12.0f;
        b.cutoffSemantic = "linked_offset_semitones";
        // Brightness of 0.5 puts both cutoffs together; 0.75 gives an offset of +3 semitones.
        b.linkedOffsetSemitones = std::clamp (12.0f * (t.b - 0.5f), -limit, limit);
        // Replaces the amount computed above, so a linked stage carries no envelope amount of its
        // own.
        b.envAmount = 0.0f;
    }
    else
    {
        b.cutoffSemantic = "absolute_hz";
        // The high-pass sits lower the more bass the sound needs: bass energy 1 gives 35 Hz, 0.8
        // gives 165 Hz and 0 gives 685 Hz. For the other models, brightness 0.5 with metallic 0.2
        // gives 500 + 4500 + 440 = 5440 Hz.
        b.cutoffHz = b.model == "hp12" ? std::clamp (35.0f + 650.0f * (1.0f - clamped01 (spec.bassEnergy)), 25.0f, 18000.0f)
                                       : std::clamp (500.0f + 9000.0f * t.b + 2200.0f * t.mt, 25.0f, 18000.0f);
    }
}

// Filter A is settled first, because the choice of filter B looks at its model. Topology and
// values for B follow only if that choice activated the stage.
VelmiraFilterCorePlan makeFilterCorePlan (const CueSubject& cue, SoundType type, VelmiraVariationAxis axis)
{
    const auto& spec = cue.spec;
    const Targets t{clamped01 (spec.aggression), clamped01 (spec.warmth),  clamped01 (spec.movement),
                    clamped01 (spec.metallic),   clamped01 (spec.formant), clamped01 (spec.brightness),
                    clamped01 (spec.pluckiness)};

    VelmiraFilterCorePlan plan;
    plan.enabled = true;

    auto& a = plan.filterA;
    setStage (a, filterAModel (spec, t, type, axis), filterARole (type));
    a.cutoffSemantic = "absolute_hz";
    // The exponent above 1 gives the dark half of the brightness range finer steps in the low
    // frequencies: 0.5 lands near 6650 Hz rather than midway. Limiting brightness to 0.02..0.98
    // keeps the result between about 157 and 17480 Hz.
    a.cutoffHz = static_cast<float> (
        std::clamp (95.0 + 17905.0 * std::pow (std::clamp (static_cast<double> (t.b), 0.02, 0.98), 1.45), 25.0, 18000.0));
    a.resonance = std::clamp (0.08f + 0.16f * t.a + 0.22f * t.p + 0.1f * t.f, 0.0f, 0.82f);
    a.drive = std::clamp (0.025f + 0.34f * t.a + 0.08f * t.w, 0.0f, 0.82f);
    // Dark sounds get 62 percent of the envelope sweep. Pluckiness 0.5 with sustain 0.4 gives 2150
    // + 340 = 2490, or about 1544 when brightness is below 0.36.
    a.envAmount = std::clamp ((4300.0f * t.p + 850.0f * spec.sustain) * (t.b >= 0.36f ? 1.0f : 0.62f), -7000.0f, 7000.0f);
    a.character = std::clamp (nearest (2.2 * t.a + (axis == VelmiraVariationAxis::ExperimentalEdge ? 0.8 : 0.0)), 0, 3);
    // The SEM's other characters blend its notch and band outputs in, which pass what lies
    // above the cutoff: a dark sound keeps it a low-pass.
    if (a.model == "sem" && t.b < 0.36f)
        a.character = 0;

    // Taken from the prompt's wording alone; a low bass energy in the spec does not request a
    // cleanup.
    const bool cleanup = promptContainsAny (cue, {"remove rumble", "cut sub rumble", "high-pass cleanup", "high pass cleanup",
                                                   "remove lows", "thin the lows"});
    planFilterB (plan.filterB, t, type, axis, a.model, cleanup);

    if (plan.filterB.active)
    {
        planTopology (plan, axis);
        planFilterBValues (plan, spec, t, axis);
    }
    else
    {
        // A balance of 0 goes with the single stage, whereas every two-stage topology sets at
        // least 0.45.
        plan.routing = "serial";
        plan.balance = 0.0f;
        plan.link = false;
        plan.strategyId = "single_stage_safe";
    }

    if (type == SoundType::bass)
        plan.keytrack = 0.82f;
    else if (type == SoundType::pad || type == SoundType::drone)
        plan.keytrack = 0.72f;
    else
        plan.keytrack = 1.0f;

    // Runs last so that it works on the complete plan, with both stages, the topology and the key
    // tracking in place.
    canonicalizeFilterCorePlan (plan);
    return plan;
}

// The axis macros are given the filter plan, so filterCorePlan must be complete before this runs.
void planPerformance (VelmiraCandidatePlan& plan, const CueSubject& cue, SoundType type, VelmiraVariationAxis axis)
{
    auto& performance = plan.performancePlan;
    performance.strategyId = "performance_" + juce::String (variationAxisName (axis)).toLowerCase().replaceCharacter (' ', '_');
    addAxisMacros (performance, axis, cue, type, plan.filterCorePlan);
    // Read after the macros are added; taken earlier it would miss them.
    performance.macrosRequested = performance.macros.size();
}
} // namespace

VelmiraCandidatePlan makeCandidatePlan (const OrluneIntentSpec& spec, SoundType plannedType, VelmiraVariationAxis axis)
{
    VelmiraCandidatePlan plan;
    const CueSubject cue (spec);
    // Decided once and passed on, so that the effects, families and specificity agree on whether
    // the prompt is dry.
    const bool dry = hasDrySuppressor (cue);

    planSpecificity (plan, spec, dry);

    // A texture is split by its descriptors; any other type uses its own name as the family.
    if (plannedType == SoundType::texture)
        plan.textureFamily = descriptorPresentAny (spec, {"granular", "glitch"}) ? "granular_spectral_texture" : "textural_motion";
    else
        plan.textureFamily = soundTypeName (plannedType);

    if (dry)
        planDrySuppression (plan, cue);
    planFx (plan, cue, axis, dry);
    planFamilies (plan, cue, plannedType, axis, dry);
    plan.filterCorePlan = makeFilterCorePlan (cue, plannedType, axis);
    planPerformance (plan, cue, plannedType, axis);

    // Comes on top of what the axis chose. On PerformanceShape the "performance" family is already
    // listed, so only "arp" is new there.
    if (plannedType == SoundType::arp)
    {
        addAll (plan.primaryParamFamilies, {"performance", "arp"});
        addAll (plan.bodyOverlays, {"arp_semantic_contract"});
    }
    return plan;
}
} // namespace orlune::intent::planner
