/*
 * Lays a candidate's FX, filter type, FM algorithm and modulation routes over the state the
 * earlier mapping wrote, at most once per stage. applyGrammarOverlay decides from the suppressors,
 * the prompt and the FX plan which parts run, and holds the writer's plan gates open while they
 * do. The parts turn the stage's levels (wet, width, motion, drive, warm and the like), the
 * candidate's index or slot, and words of the prompt into parameter values. They share one
 * OverlayCounts, which decides whether the closing report line is added, and note in the report
 * what was requested, applied or degraded.
 */
#include "intent/compiler/AudibleMappingStage.h"

#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/ReverbWords.h"
#include "intent/compiler/ReverbStyleTable.h"

#include <algorithm>
#include <array>

// The grammar overlay of the audible mapping: the candidate plan's delay and reverb styles,
// phaser or ensemble, a distortion algorithm, a special filter type, an FM algorithm and the
// plan's modulation routes in MOD1-8, with the capabilities requested, applied and degraded.
namespace orlune::intent
{
namespace
{
// One delay style's values; the feedback and mix bases get the variation offsets.
struct DelayStyleValues
{
    // The styles fill this struct by position, so a field moved or inserted here shifts the
    // numbers of every style in overlayDelay without a compile error.
    float sync, time, rateSync, pingPong, tone, modRate, modDepth, rhythm, character, spread, feedbackBase, mixBase;
};

// How much louder a drenched sound plays its reverb's wet than the style does, and the mix it
// stays under.
constexpr float kDrenchedWetDb = 6.0f;
// Caps only the louder mix: it is handed to reverbMixLouderBy, so a sound that is not drenched
// never meets it.
constexpr float kDrenchedMixCeiling = 0.7f;

// Indexed by slot without a bounds check, so slot must be 0 to 3. Slot 0 lowers the style's
// feedback a little and the later slots raise it, which keeps sibling candidates apart.
constexpr std::array<float, 4> kFeedbackOffsets{-0.02f, 0.01f, 0.03f, 0.05f};

// Matches the plan's source name exactly, case included. The result is the number a MOD slot
// stores; -1 marks a name with no number here, and overlayRoutes then omits the route.
int sourceIdFor (const juce::String& source)
{
    if (source == "LFO3")
        return 3;
    if (source == "LFO4")
        return 4;
    if (source == "Velocity")
        return 13;
    if (source == "ModEnv1")
        return 7;
    return -1;
}

// The same contract as sourceIdFor for the other end of a route: exact name in, slot number out,
// -1 for a name the table lacks.
int destinationIdFor (const juce::String& destination)
{
    // A new destination in the plan's vocabulary needs a row here, otherwise its routes are
    // reported as unsupported and dropped.
    static constexpr std::pair<const char*, int> kDestinations[]{
        {"Cutoff1", 8},       {"WT1Position", 33}, {"Osc1Fine", 5},   {"Warp1Amount", 37},  {"DelayFeedback", 49},
        {"ReverbWidth", 131}, {"NoiseLevel", 20},  {"DelayTime", 48}, {"Filter1Drive", 10}, {"FMAmount", 7}};
    for (const auto& [name, id] : kDestinations)
        if (destination == name)
            return id;
    return -1;
}
} // namespace

// Tally shared by the parts of one overlay run. Parameters are counted write by write, while
// routes are added in one sum by overlayRoutes once its loop is done.
struct AudibleMappingStage::OverlayCounts
{
    int params = 0;
    int routes = 0;

    void count (bool written) { params += written ? 1 : 0; }
};

// Control order matters here: the plan gates open first, the parts run, the report line is built
// from their counts, and the gates close last.
void AudibleMappingStage::applyGrammarOverlay()
{
    // A second call returns before any write, so mixes, routes and report lines are not applied
    // twice.
    if (overlayApplied)
        return;
    overlayApplied = true;
    // The writer holds back DELAY_ and REVERB_ ids, and the CHORUS_ or PHASER_ ids of a planned
    // style, because this overlay owns them. Without the bypass its own writes would be held back
    // too. Suppressions still apply, since the writer tests them before it looks at this flag.
    writer.planGateBypass = true;

    const auto& fx = recipe.candidatePlan.fxPlan;
    // Lets delay and reverb run although the plan names no style: only on the FXDepth axis, when
    // the prompt did not ask for FX itself, the intent is spatial and wet is above 0.35.
    const bool supportingFx =
        recipe.variationAxis == VelmiraVariationAxis::FXDepth && !fx.explicitFxPrompt && spatialIntent && wet > 0.35f;
    // Either spelling of the wish counts: a prompt that reduces "echo" stops the delay just as one
    // that reduces "delay" does, whatever style the plan holds.
    const bool delaySuppressed =
        suppressors.suppressDelay || promptReduces (spec, "delay") || promptReduces (spec, "echo");
    const bool reverbSuppressed =
        suppressors.suppressReverb || promptReduces (spec, "reverb") || promptReduces (spec, "space");
    // Phaser and ensemble both obey suppressChorus and exclude each other, as modulationStyle
    // holds one value. phaserOn is kept because overlayFilterType also reads it.
    const bool phaserOn = fx.modulationStyle == "phaser" && !suppressors.suppressChorus;
    const bool ensembleOn = fx.modulationStyle == "ensemble" && !suppressors.suppressChorus;

    OverlayCounts counts;
    if (!delaySuppressed && (fx.delayStyle != "none" || supportingFx))
        overlayDelay (counts);
    if (!reverbSuppressed && (fx.reverbStyle != "none" || supportingFx))
        overlayReverb (counts);
    if (phaserOn)
        overlayPhaser (counts);
    if (ensembleOn)
        overlayEnsemble (counts);
    overlayDistortion (counts);
    overlayFilterType (counts, phaserOn);
    overlayFmAlgorithm (counts);
    overlayRoutes (counts);

    // Stays silent when no write succeeded and no route was placed. The degradation count is the
    // report's running total, not only what this overlay added.
    if (counts.params > 0 || counts.routes > 0)
        report.appliedActions.add ("R3.4 P0 grammar overlay applied: params=" + juce::String (counts.params) +
                                   ", routes=" + juce::String (counts.routes) +
                                   ", degradations=" + juce::String (report.degradationCount) +
                                   ", axis=" + variationAxisName (recipe.variationAxis) + ".");
    // Closed again so that later writes of the stage meet the family gate and cannot overwrite the
    // FX just set.
    writer.planGateBypass = false;
}

// Picks a row of twelve values for the style, then writes all of them, so no setting of an earlier
// delay survives under the new style.
void AudibleMappingStage::overlayDelay (OverlayCounts& counts)
{
    // "none" gets this far only through supportingFx, and is then reported under the name
    // "supporting".
    const auto& planned = recipe.candidatePlan.fxPlan.delayStyle;
    const juce::String style = planned == "none" ? juce::String ("supporting") : planned;
    report.requestedCapabilities.addIfNotAlreadyThere ("delay_style:" + style);

    // Alternates the synced rate between neighbouring candidates: a dub delay gets 7 at index 2
    // and 10 at index 3.
    const bool evenIndex = recipe.candidateIndex % 2 == 0;
    const auto inSlot = [this] (std::array<float, 4> values) { return values[(size_t)slot]; };
    // These values stay for "supporting" and for any style name the chain below does not know, so
    // an unknown style still yields a modest synced delay.
    DelayStyleValues v{1, 260, 9, 0, 0.52f, 0.34f, 0.06f, 0.28f, 0.28f, 0.30f, 0.28f, 0.14f};
    if (style == "slapback")
        v = {0, inSlot ({78, 92, 106, 120}), 9, 0, 0.44f, 0.34f, 0.03f, 0.08f, 0.24f, 0.12f, 0.12f, 0.12f};
    else if (style == "dub")
        v = {1,
             260,
             evenIndex ? 7.0f : 10.0f,
             width > 0.48f || recipe.variationAxis == VelmiraVariationAxis::FXDepth ? 1.0f : 0.0f,
             warm * 0.10f + 0.28f,
             0.22f,
             0.11f,
             0.54f,
             0.72f,
             width * 0.22f + 0.48f,
             wet * 0.14f + 0.48f,
             wet * 0.08f + 0.18f};
    else if (style == "ping_pong")
        v = {1,
             260,
             evenIndex ? 9.0f : 6.0f,
             1,
             0.46f,
             0.34f,
             0.05f,
             0.42f,
             0.36f,
             width * 0.16f + 0.82f,
             wet * 0.14f + 0.34f,
             wet * 0.06f + 0.16f};
    else if (style == "clocked")
        v = {1,
             260,
             promptHasTerm ("triplet") ? 11.0f : (promptHasTerm ("dotted") ? 10.0f : (evenIndex ? 12.0f : 9.0f)),
             0,
             0.52f,
             0.34f,
             0.04f,
             0.68f,
             0.30f,
             width * 0.36f + 0.28f,
             wet * 0.12f + 0.26f,
             wet * 0.06f + 0.14f};
    else if (style == "tape")
        v = {promptHasTerm ("milliseconds") || promptHasTerm ("unsynced") ? 0.0f : 1.0f,
             inSlot ({220, 305, 390, 475}),
             evenIndex ? 9.0f : 7.0f,
             0,
             0.30f,
             motion * 0.16f + 0.18f,
             motion * 0.06f + 0.10f,
             0.24f,
             0.82f,
             width * 0.22f + 0.32f,
             wet * 0.12f + 0.34f,
             wet * 0.06f + 0.16f};

    // Dub has its own upper limits. With wet at 1 and slot 3 its feedback is 0.14 + 0.48 + 0.05 =
    // 0.67, which the general limit of 0.62 would cut.
    const bool dub = style == "dub";
    counts.count (write ("DELAY_SYNC", v.sync));
    counts.count (write ("DELAY_TIME", v.time));
    counts.count (write ("DELAY_RATE_SYNC", v.rateSync));
    counts.count (write ("DELAY_PING_PONG", v.pingPong));
    counts.count (write ("DELAY_TONE", v.tone));
    counts.count (write ("DELAY_MOD_RATE", v.modRate));
    counts.count (write ("DELAY_MOD_DEPTH", v.modDepth));
    counts.count (write ("DELAY_RHYTHM", v.rhythm));
    counts.count (write ("DELAY_CHARACTER", v.character));
    counts.count (write ("DELAY_SPREAD", clamp01 (v.spread)));
    counts.count (
        write ("DELAY_FEEDBACK", clampTo (v.feedbackBase + kFeedbackOffsets[(size_t)slot], 0.0f, dub ? 0.78f : 0.62f)));
    // The lower limit of 0.04 keeps a chosen delay from being written with a mix of zero, whatever
    // the slot's offset is.
    counts.count (write ("DELAY_MIX", clampTo (v.mixBase + styleMixOffset (slot), 0.04f, dub ? 0.28f : 0.26f)));
    report.appliedCapabilities.addIfNotAlreadyThere ("delay_style:" + style);
}

// Works in three steps: prompt words choose the engine, the style's base values are adjusted and
// then limited for that engine, and the mix is worked out last because it depends on the final
// size.
void AudibleMappingStage::overlayReverb (OverlayCounts& counts)
{
    const auto& planned = recipe.candidatePlan.fxPlan.reverbStyle;
    const juce::String style = planned == "none" ? juce::String ("supporting") : planned;
    report.requestedCapabilities.addIfNotAlreadyThere ("reverb_style:" + style);

    // True when at least one of the terms is in the prompt; joining two calls with && asks for a
    // word from each group.
    const auto says = [this] (std::initializer_list<const char*> terms)
    { return std::any_of (terms.begin(), terms.end(), [this] (const char* term) { return promptHasTerm (term); }); };
    const bool shimmer = hasDescriptor (spec, "shimmer") || promptSaysSpace (spec, lexicon::SpaceKind::shimmer);
    const bool horizon = says ({"event horizon"});
    const bool prism = says ({"prism"});
    const bool singularity = says ({"singularity"});
    const bool blackHole = says ({"blackhole", "black hole"});
    const bool infinite = says ({"infinite reverb", "endless reverb", "endless tail"});
    // The "infinite" and "endless" terms are in this list as well as the one above, so "endless
    // tail" both selects engine 3 and freezes the reverb.
    const bool freeze = says ({"reverb freeze", "freeze reverb", "freeze tail", "tail freeze", "hold reverb",
                               "reverb hold", "hold tail", "infinite reverb", "endless reverb", "endless tail",
                               "blackhole freeze", "black hole freeze"});
    const bool cloud = says ({"cosmic wash", "ambient cloud", "space drone"});
    // "huge" alone is not enough, as it may describe something other than the space; it needs
    // "cinematic", "tail" or "space" beside it, or one of the fixed phrases.
    const bool massive = (says ({"huge"}) && says ({"cinematic", "tail", "space"})) ||
                         says ({"huge cinematic", "massive shimmer", "massive space"});
    const bool experimental = says ({"experimental reverb"}) || (says ({"experimental"}) && says ({"reverb", "space"}));
    // Raises the size floor below and tells the engine limits to leave room for a long tail. A
    // cathedral or ambient style sets it without any special word, yet does not by itself leave
    // engine 0.
    const bool longTail = cloud || massive || blackHole || infinite || experimental || style == "cathedral" ||
                          style == "ambient" ||
                          says ({"massive reverb", "huge reverb", "giant reverb", "very long tail"});
    // Names the same nine conditions that select an engine other than 0 below, so engine 0 and
    // advanced == false always go together. A new trigger word has to be added in both places.
    const bool advanced =
        horizon || prism || blackHole || singularity || infinite || shimmer || cloud || experimental || massive;
    const bool deepSpace = singularity || blackHole || infinite || experimental;

    // The strongest request wins: "shimmer" with "black hole" gives engine 3, not 2. The value
    // must stay within 0 to 3, because it also indexes kEngineCapabilities.
    const int engine = deepSpace ? 3 : (prism || shimmer ? 2 : (horizon || cloud || massive ? 1 : 0));

    const auto roomSize = spaceSizeSaidForStyle (spec, style);
    auto v = reverbStyleBase (style, bright > warm, roomSize);

    if (advanced)
    {
        // A floor, not a target: a style that is already larger keeps its size. With a long tail a
        // size of 0.60 becomes 0.82, and 0.90 stays as it is.
        v.size = std::max (longTail ? 0.82f : 0.68f, v.size);
        v.lowDecay += massive || cloud ? 0.12f : 0.04f;
        // Shimmer is tested first, so its tone and character hold even when a deep-space word
        // chose the engine. Prism alone matches no branch and keeps the style's character.
        if (shimmer)
        {
            v.character = 0.58f;
            v.tone = 0.68f;
        }
        else if (horizon || cloud || massive)
            v.character = deepSpace ? 0.56f : 0.46f;
        else if (deepSpace)
            v.character = 0.56f;
    }
    // Notes of a lead, pluck or arp must stay clear of their own tail, so the style's ducking is
    // replaced, not added to.
    if (effType == SoundType::lead || effType == SoundType::pluck || effType == SoundType::arp)
        v.ducking = 0.18f;

    // A hall, a cathedral or an ambient space keeps its size on every engine: "shimmer" or
    // "prism" joining a hall changes its colour, not the room.
    const bool spacious = style == "hall" || style == "cathedral" || style == "ambient";
    // Has to follow every change to v, so that the values written and the size used for the mix
    // are those the engine is allowed.
    limitReverbStyleForEngine (v, engine, longTail || spacious, shimmer);

    // Clears a bypass the state may already carry; the values below would otherwise go unheard.
    counts.count (write ("REVERB_BYPASS", 0.0f));
    counts.count (write ("REVERB_ALGORITHM", (float)engine));
    // Written in both cases, so a freeze left in the state is released when the prompt does not
    // ask for one.
    counts.count (write ("REVERB_FREEZE", freeze ? 1.0f : 0.0f));
    counts.count (write ("REVERB_TONE", v.tone));
    counts.count (write ("REVERB_LOW_DECAY", v.lowDecay));
    counts.count (write ("REVERB_CHARACTER", v.character));
    counts.count (write ("REVERB_DUCKING", v.ducking));
    counts.count (write ("REVERB_PRE_DELAY", v.preDelay));
    counts.count (write ("REVERB_WIDTH", v.width));
    counts.count (write ("REVERB_SIZE", v.size));
    // The style's mix is what the engine plays its wet at: as loud as Legacy plays the style's
    // own space, whatever the engine and its size.
    auto legacy = reverbStyleBase (style, bright > warm, roomSize);
    // Limited for engine 0 without the long-tail or shimmer allowance, which makes legacy.size the
    // reference for the conversion. It must not reuse v, whose size was already raised for the
    // chosen engine.
    limitReverbStyleForEngine (legacy, 0, false, false);
    auto mix = reverbMixHeardAt (engine, reverbStyleMix (v, style, wet, slot), legacy.size, v.size);
    // A sound asked to be drenched in its reverb plays its wet 6 dB louder than the style's.
    if (promptAsksToBeDrenched (spec))
        mix = reverbMixLouderBy (engine, mix, kDrenchedWetDb, kDrenchedMixCeiling);
    counts.count (write ("REVERB_MIX", mix));

    static constexpr const char* kEngineCapabilities[]{"reverb_engine:legacy", "reverb_engine:event_horizon",
                                                       "reverb_engine:prism", "reverb_engine:singularity"};
    report.appliedCapabilities.addIfNotAlreadyThere ("reverb_style:" + style);
    report.appliedCapabilities.addIfNotAlreadyThere (kEngineCapabilities[engine]);
    // Recorded only on request; an unfrozen reverb leaves no freeze entry in either list.
    if (freeze)
    {
        report.requestedCapabilities.addIfNotAlreadyThere ("reverb_freeze");
        report.appliedCapabilities.addIfNotAlreadyThere ("reverb_freeze");
    }
    // Style and engine are judged separately: a plate joined by "prism" runs on engine 2 and is
    // not reported as an approximation.
    if (style == "plate" && engine == 0)
        recordCapabilityDegradation ("dedicated_plate_algorithm", "reverb_style:plate_approximation",
                                     "dedicated_plate_algorithm_unavailable",
                                     "Legacy bright plate approximation with size, width, tone and pre-delay");
    // Reached when the prompt says "advanced reverb" but none of the words that select an engine,
    // so the report shows that engine 0 answered the request.
    if (promptHasTerm ("advanced reverb") && engine == 0)
        recordCapabilityDegradation ("reverb_engine:advanced", "reverb_engine:legacy",
                                     "advanced_reverb_safety_override",
                                     "Legacy style approximation inside the R2.1 safe operating region");
}

void AudibleMappingStage::overlayPhaser (OverlayCounts& counts)
{
    report.requestedCapabilities.addIfNotAlreadyThere ("modulation_fx:phaser");
    counts.count (write ("PHASER_RATE", clampTo (motion * 2.2f + 0.2f, 0.01f, 20.0f)));
    counts.count (write ("PHASER_DEPTH", clamp01 (motion * 0.3f + 0.42f)));
    counts.count (write ("PHASER_FEEDBACK", clampTo (drive * 0.22f + 0.12f, 0.0f, 0.95f)));
    counts.count (write ("PHASER_CENTRE_FREQ", clampTo (bright * 2600.0f + 650.0f, 20.0f, 20000.0f)));
    // Keeps a mix already set higher. With motion at 0.5 the computed mix is 0.33, so 0.5 in the
    // state stays 0.5; a state without a value counts as 0.
    counts.count (write ("PHASER_MIX",
                         std::max (motion * 0.18f + 0.24f, compiler.readParam (state, "PHASER_MIX").value_or (0.0f))));
    report.appliedCapabilities.addIfNotAlreadyThere ("modulation_fx:phaser");
}

// The ensemble is made with the chorus parameters. Unlike the phaser, its mix replaces the current
// one, so a stronger chorus in the state is brought down to at most 0.35.
void AudibleMappingStage::overlayEnsemble (OverlayCounts& counts)
{
    report.requestedCapabilities.addIfNotAlreadyThere ("modulation_fx:ensemble");
    counts.count (write ("CHORUS_RATE", clampTo (motion * 0.72f + 0.34f, 0.25f, 1.8f)));
    counts.count (write ("CHORUS_DEPTH", clampTo (width * 0.28f + 0.32f, 0.2f, 0.7f)));
    counts.count (write ("CHORUS_MIX", clampTo (width * 0.16f + 0.16f, 0.12f, 0.35f)));
    report.appliedCapabilities.addIfNotAlreadyThere ("modulation_fx:ensemble");
}

// Decides first whether distortion belongs in the sound, then chooses one algorithm and the values
// around it. Returning early leaves the state's distortion as it was.
void AudibleMappingStage::overlayDistortion (OverlayCounts& counts)
{
    const bool edge = recipe.variationAxis == VelmiraVariationAxis::ExperimentalEdge;
    bool on = false;
    // Tested before everything else: a prompt that reduces distortion or drive wins over the
    // ExperimentalEdge axis, a high drive level and any descriptor.
    if (promptReduces (spec, "distortion") || promptReduces (spec, "drive"))
        on = false;
    else if (edge || drive > 0.58f)
        on = true;
    else if (hasDescriptor (spec, "distorted") || hasDescriptor (spec, "saturated") ||
             hasDescriptor (spec, "bitcrush") || acid)
        on = true;
    else
        for (const auto* term : {"distortion", "distorted", "saturat", "bitcrush", "bit crush", "wavefold", "fuzz"})
            on = on || promptHasTerm (term);
    if (!on)
        return;

    const bool crush = hasDescriptor (spec, "bitcrush") || promptHasTerm ("bitcrush") || promptHasTerm ("bit crush");
    const bool fold = promptHasTerm ("wavefold") || promptHasTerm ("fold");
    const bool warmFlag = hasDescriptor (spec, "warm") || promptHasTerm ("tube") || warm > 0.58f;
    // Several flags can hold at once, so the order is the priority: an acid sound that also says
    // "bitcrush" gets 4. The value 0 remains when only the drive level or a plain distortion word
    // switched this on.
    float algorithm = 0.0f;
    if (crush)
        algorithm = 4.0f;
    else if (promptHasTerm ("rate") && promptHasTerm ("reduce"))
        algorithm = 5.0f;
    else if (fold)
        algorithm = 6.0f;
    else if (acid)
        algorithm = 2.0f;
    else if (warmFlag)
        algorithm = 1.0f;
    else if (edge)
        algorithm = 3.0f;

    const float e = edge ? 1.0f : 0.0f;
    counts.count (write ("DIST_ALGO", algorithm));
    // A warm sound gets a fixed tone. Otherwise bright 0.8 and warm 0.2 give 0.5 + 0.2 - 0.024 =
    // 0.676.
    counts.count (write ("DIST_TONE", warmFlag ? 0.42f : clamp01 (0.5f + bright * 0.25f - warm * 0.12f)));
    // The three crush settings are written without crush too, at 16, 0 and 0, so that a crush left
    // in the state does not colour another algorithm.
    counts.count (write ("DIST_BITDEPTH", crush ? 7.0f : 16.0f));
    counts.count (write ("DIST_RATEREDUCE", crush ? clamp01 (digital * 0.34f + 0.26f) : 0.0f));
    counts.count (write ("DIST_DOWNSAMPLE", crush ? clamp01 (drive * 0.24f + 0.18f) : 0.0f));
    // Never lowers a drive or mix the seed or an earlier stage set higher.
    counts.count (write ("DIST_DRIVE", std::max (clampTo (drive * 16.0f + 4.0f + 4.0f * e, 0.0f, 36.0f),
                                                 compiler.readParam (state, "DIST_DRIVE").value_or (0.0f))));
    // With drive at 0.6 the mix is 0.18 + 0.12 = 0.30, or 0.38 on the ExperimentalEdge axis.
    counts.count (write ("DIST_MIX", std::max (clamp01 (drive * 0.3f + 0.12f + 0.08f * e),
                                               compiler.readParam (state, "DIST_MIX").value_or (0.0f))));
}

// Most candidates should keep their filter type, so the first test asks for a reason to change it
// and only then is a type chosen.
void AudibleMappingStage::overlayFilterType (OverlayCounts& counts, bool phaserOn)
{
    const auto axis = recipe.variationAxis;
    // A phaser is not a reason by itself: phaserOn matters below only when the axis, a level or a
    // word has already passed this test.
    if (!(axis == VelmiraVariationAxis::HarmonicBody || axis == VelmiraVariationAxis::ExperimentalEdge || acid ||
          formant > 0.36f || metal > 0.42f || promptHasTerm ("comb") || promptHasTerm ("vowel")))
        return;

    // The word "vowel" selects the Formant type; the overlay never picks the Vowel type.
    float type = 1.0f;
    // Words of the prompt come before levels and the axis, so "comb" decides even in an acid
    // sound. Type 1 remains for sounds let in by metal, formant or the axis that match no branch.
    if (promptHasTerm ("comb"))
        type = 7.0f;
    else if (promptHasTerm ("vowel") || hasDescriptor (spec, "formant"))
        type = 6.0f;
    else if (phaserOn || promptHasTerm ("phase"))
        type = 10.0f;
    else if (acid)
        type = 0.0f;
    else if (axis == VelmiraVariationAxis::HarmonicBody && warm > 0.48f)
        type = 11.0f;
    counts.count (write ("FILTER1_TYPE", type));
}

// Changes only the algorithm, not the FM amount, and leaves both alone when the prompt reduces FM.
void AudibleMappingStage::overlayFmAlgorithm (OverlayCounts& counts)
{
    if (promptReduces (spec, "fm"))
        return;
    if (!(hasDescriptor (spec, "fm") || promptHasTerm (" fm") || promptHasTerm ("operator") ||
          recipe.variationAxis == VelmiraVariationAxis::ExperimentalEdge || metal > 0.48f))
        return;
    // The metal limits differ on purpose of the branch: above 0.48 the overlay acts, but only
    // above 0.52 does it move from 1 to 2, so 0.50 writes 1. "feedback" chooses among algorithms
    // and does not trigger the overlay by itself.
    float algorithm = 1.0f;
    if (promptHasTerm ("feedback"))
        algorithm = 6.0f;
    else if (promptHasTerm ("double carrier"))
        algorithm = 5.0f;
    else if (metal > 0.52f)
        algorithm = 2.0f;
    counts.count (write ("FM_ALGO", algorithm));
}

// Each route is handled on its own: one that cannot be expressed or finds no slot is recorded as a
// degradation and the rest still go in.
void AudibleMappingStage::overlayRoutes (OverlayCounts& counts)
{
    const auto& modPlan = recipe.candidatePlan.modPlan;
    if (modPlan.routes.isEmpty())
        return;

    const auto familyKey = "mod_route_family:" + modPlan.routeFamily;
    report.requestedCapabilities.addIfNotAlreadyThere (familyKey);
    const float depthScale = recipe.variationAxis == VelmiraVariationAxis::ExperimentalEdge ? 1.08f : 1.0f;
    int placed = 0;
    for (const auto& route : modPlan.routes)
    {
        const auto routeKey = familyKey + ":" + route.role;
        report.requestedCapabilities.addIfNotAlreadyThere (routeKey);
        const int source = sourceIdFor (route.source);
        const int destination = destinationIdFor (route.destination);
        // Checked before any write, so an omitted route does not touch the settings of its LFO.
        if (source < 0 || destination < 0)
        {
            recordCapabilityDegradation (routeKey, "mod_route:omitted", "unsupported_mod_route_endpoint",
                                         "omit route and retain the other complete family routes");
            continue;
        }

        // Only these two sources are configured here; velocity and the envelope are used as they
        // stand. The LFO is shared, so when two routes name the same one, the later route's
        // settings remain.
        if (route.source == "LFO3" || route.source == "LFO4")
        {
            const auto lfo = route.source + "_";
            const bool sync = route.syncDivision >= 0 || route.clocking == "sync";
            counts.count (write (lfo + "SHAPE", (float)route.shape));
            counts.count (write (lfo + "SYNC", sync ? 1.0f : 0.0f));
            if (sync)
                counts.count (write (lfo + "RATE_SYNC", (float)route.syncDivision));
            else
                counts.count (write (lfo + "RATE", clampTo (route.rateHz, 0.01f, 30.0f)));
            counts.count (write (lfo + "BIPOLAR", route.polarity == "bipolar" ? 1.0f : 0.0f));
            counts.count (write (lfo + "ENVELOPE", 0.0f));
        }

        // The LFO is set before the slot is sought, so its values stay even if no slot is free.
        // Depth is scaled before the limit: on the ExperimentalEdge axis 0.68 becomes 0.734 and is
        // cut to 0.7, while 0.50 becomes 0.54.
        if (placeCompleteModRoute (route.preferredSlot, 1, 8, (float)source, (float)destination,
                                   clampTo (route.depth * depthScale, -0.7f, 0.7f), route.role, "R3.2 P0 MOD1-8"))
        {
            ++placed;
            report.appliedCapabilities.addIfNotAlreadyThere (routeKey);
        }
        else
            recordCapabilityDegradation (routeKey, "mod_route:preserved_current_state", "no_empty_velmira_mod_slot",
                                         "preserve existing VariationOfCurrent routes without overwrite");
    }
    counts.routes += placed;
    // One placed route is enough for the family to count as applied; the per-route keys show which
    // ones are missing.
    if (placed > 0)
        report.appliedCapabilities.addIfNotAlreadyThere (familyKey);
}
} // namespace orlune::intent
