/*
 * Translates a prompt's scores and descriptors, together with a recipe, into concrete synth
 * parameter values. The constructor condenses both into clamped scores, effect switches and one of
 * four variation slots, which the later steps share. run then writes the layers common to the
 * sound types (tables, second oscillator, FM, modes, an optional LFO route) and finally the values
 * for the detected type. Several parameters are written more than once and the later value is
 * meant to stand, so the order of the steps is part of the result.
 */
#include "intent/compiler/AudibleMappingStage.h"

#include "intent/compiler/ModRouteSlots.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/lexicon/LexiconRoleWords.h"

#include <algorithm>
#include <cmath>

namespace orlune::intent
{
namespace
{
// The nearest whole number, halves away from zero.
float nearest (float x)
{
    return std::round (x);
}

bool anyDescriptor (const OrluneIntentSpec& spec, std::initializer_list<juce::String> terms)
{
    return std::any_of (terms.begin(), terms.end(),
                        [&] (const juce::String& term) { return hasDescriptor (spec, term); });
}

// The C++ remainder takes the sign of the dividend. Index 6 gives slot 2, while -1 gives a
// remainder of -1 and lands on slot 3; -4 has remainder 0 and gives slot 0. The result is
// therefore a valid index for the four values in offset.
int variationSlot (std::int32_t index)
{
    const int slot = index % 4;
    return slot < 0 ? 3 : slot;
}

bool isOneOf (SoundType type, std::initializer_list<SoundType> types)
{
    return std::find (types.begin(), types.end(), type) != types.end();
}
} // namespace

AudibleMappingStage::AudibleMappingStage (const OrlunePatchCompiler& compilerToUse, juce::ValueTree& stateToWrite,
                                          const OrlunePatchRecipe& recipeToMap, const OrluneIntentSpec& specToMap,
                                          const IntentParameterCatalog& catalog, OrluneCompileReport& reportToFill)
    : compiler (compilerToUse)
    , state (stateToWrite)
    , recipe (recipeToMap)
    , spec (specToMap)
    , report (reportToFill)
    , suppressors (detectVelmiraSuppressors (specToMap))
    , writer (compilerToUse, catalog, stateToWrite, reportToFill, suppressors, &recipeToMap.candidatePlan, &specToMap)
    , lowerPrompt (specToMap.redactedPrompt.toLowerCase())
    , bright (clamp01 (spec.brightness))
    , motion (clamp01 (std::max (recipe.motionAmount, spec.movement)))
    , drive (clamp01 (recipe.driveAmount * 0.5f + spec.aggression))
    , width (clamp01 (std::max (recipe.stereoWidth, spec.width)))
    , wet (clamp01 (spec.wetness))
    , warm (clamp01 (spec.warmth))
    , digital (clamp01 (spec.digital))
    , metal (clamp01 (spec.metallic))
    , formant (clamp01 (spec.formant))
    , pluck (clamp01 (spec.pluckiness))
    , sus (clamp01 (spec.sustain))
    , acid (hasDescriptor (spec, "acid"))
    , effType (spec.soundType == SoundType::riser ? SoundType::fx : spec.soundType)
    , slot (variationSlot (recipe.candidateIndex))
{
    const auto& fx = recipe.candidatePlan.fxPlan;
    // An explicit effects prompt, a planned spatial style or a spatial word is enough to open both
    // delay and reverb, even if the plan names no style for them. A suppressor still wins over all
    // of these.
    spatialIntent = fx.explicitFxPrompt || fx.spatialStyle != "none" ||
                    anyDescriptor (spec, {"cinematic", "ambient", "space", "spatial", "wide"});
    delayOn = !suppressors.suppressDelay && (fx.delayStyle != "none" || spatialIntent);
    reverbOn = !suppressors.suppressReverb && (fx.reverbStyle != "none" || spatialIntent);
}

// Picks the argument that belongs to this candidate's variation, so in each call the four numbers
// are the nudges for slots 0 to 3. With slot 1, offset (120, -320, 700, 420) gives -320.
float AudibleMappingStage::offset (float o0, float o1, float o2, float o3) const
{
    const float offsets[]{o0, o1, o2, o3};
    return offsets[slot];
}

// Combines the prompt's wetness, a base amount c chosen by the sound type and the recipe's mix.
// Wetness 0.5, c 0.05 and a delay mix of 0.25 give 0.11 + 0.05 + 0.1 = 0.26.
float AudibleMappingStage::delaySend (float c) const
{
    return delayOn ? clamp01 (wet * 0.22f + c + recipe.delayMix * 0.4f) : 0.0f;
}

// Same scheme as delaySend with slightly heavier weights: wetness 0.5, c 0.24 and a reverb mix of
// 0.5 give 0.14 + 0.24 + 0.21 = 0.59.
float AudibleMappingStage::reverbSend (float c) const
{
    return reverbOn ? clamp01 (wet * 0.28f + c + recipe.reverbMix * 0.42f) : 0.0f;
}

// A plain substring test that ignores case, not a word match: the term bell is also found inside
// bellow.
bool AudibleMappingStage::promptHasTerm (const juce::String& term) const
{
    return lowerPrompt.contains (term.toLowerCase());
}

// The two capability lists hold each name once, but reasons and substitutes are added on each
// call. The count follows the reasons, so the same request degraded twice counts as two.
void AudibleMappingStage::recordCapabilityDegradation (const juce::String& requested, const juce::String& applied,
                                                       const juce::String& reason, const juce::String& substitute)
{
    if (requested.isNotEmpty())
        report.requestedCapabilities.addIfNotAlreadyThere (requested);
    if (applied.isNotEmpty())
        report.appliedCapabilities.addIfNotAlreadyThere (applied);
    report.degradationReasons.add (reason);
    report.substitutePlans.add (requested + " -> " + substitute);
    report.degradationCount = report.degradationReasons.size();
    report.skippedActions.add ("Capability degradation: " + requested + "; reason=" + reason +
                               "; substitute=" + substitute + ".");
}

// Finds a mod slot and writes source, destination and depth as one route. The preferred slot is
// taken even when occupied, unless the seed is a variation of the current patch; then existing
// routes are respected and the first empty slot from firstSlot to lastSlot is used instead. With
// 30 preferred but occupied and 31 empty, the route goes to 31.
bool AudibleMappingStage::placeCompleteModRoute (int preferredSlot, int firstSlot, int lastSlot, float source,
                                                 float destination, float depth, const juce::String& role,
                                                 const juce::String& policyLabel)
{
    // Zero means no slot found yet, which works because a preferred slot is accepted from 1
    // upwards and the callers' ranges start at 1 or higher.
    int target = 0;
    if (preferredSlot >= 1 &&
        (recipe.seedMode != "VariationOfCurrent" || isModSlotEmpty (compiler, state, preferredSlot)))
        target = preferredSlot;
    else
        for (int candidate = firstSlot; candidate <= lastSlot && target == 0; ++candidate)
            if (candidate != preferredSlot && isModSlotEmpty (compiler, state, candidate))
                target = candidate;

    if (target == 0)
    {
        report.skippedActions.add ("modRouteSkippedNoEmptySlot: skipped " + role +
                                   " because VariationOfCurrent has no empty " + policyLabel + " slot.");
        return false;
    }

    // The three results are kept in separate variables so that a refused source does not
    // short-circuit the other two writes. The route counts as placed when all three succeed.
    const bool sourceWritten = write (routeParamId (target, "SRC"), source);
    const bool destinationWritten = write (routeParamId (target, "DST"), destination);
    const bool depthWritten = write (routeParamId (target, "DEPTH"), depth);
    const bool placed = sourceWritten && destinationWritten && depthWritten;
    if (placed)
        report.appliedActions.add ("Applied complete Velmira mod route " + role + " in MOD" + juce::String (target) +
                                   " (" + policyLabel + ")" +
                                   (target == preferredSlot ? "." : " after empty-slot remap."));
    return placed;
}

void AudibleMappingStage::run()
{
    // Start with the plan gate in force; writeReservedCutoffFallback lifts it for its own writes
    // and puts it back.
    writer.planGateBypass = false;
    if (recipe.routingNote.isNotEmpty())
        report.warnings.add (recipe.routingNote);
    report.appliedActions.add ("Prompt summary: " + spec.redactedPrompt);
    report.appliedActions.add (juce::String ("Detected sound type: ") + soundTypeName (spec.soundType) +
                               "; recipe class: " + soundTypeName (effType) + "; variation: " + recipe.variationName);
    if (!spec.descriptors.isEmpty())
        report.appliedActions.add ("Detected descriptors: " + spec.descriptors.joinIntoString (", "));

    // Tables go first because the compiler's guard judges positions, levels and FM depth by the
    // table it last remembered. The FM step follows the second layer because it resets tuning
    // written there, and the type table comes last so that its values replace shared ones, such as
    // the riser's noise level.
    writeWavetables();
    writeSecondLayer();
    writeFmDepth();
    writeModes();
    writeReservedCutoffFallback();
    writeTypeTable();
}

void AudibleMappingStage::writeWavetables()
{
    // Descriptor words outrank the sound type, and among them the first matching group wins: a
    // prompt with both bell and glass gets 15, not 17. The sound type decides when no group
    // matches.
    const auto tableFor = [this]
    {
        if (anyDescriptor (spec, {"bell", "clang"}))
            return 15;
        if (anyDescriptor (spec, {"choir", "vocal", "vox"}))
            return 16;
        if (anyDescriptor (spec, {"formant", "vowel", "nasal"}))
            return 10;
        if (anyDescriptor (spec, {"glass", "glassy", "crystal", "crystalline"}))
            return 17;
        if (anyDescriptor (spec, {"glitch", "stutter", "granular"}))
            return 13;
        if (anyDescriptor (spec, {"void", "alien", "scramble", "horror"}))
            return 34;
        if (anyDescriptor (spec, {"chaos", "chaotic"}))
            return 24;
        switch (effType)
        {
        case SoundType::bass:
            // An acid bass gets 7 whatever its other scores. Without acid, a metallic score above
            // 0.35 or aggression above 0.45 selects 10, and the remaining basses get 6.
            return acid ? 7 : (spec.metallic > 0.35f || spec.aggression > 0.45f ? 10 : 6);
        case SoundType::lead:
            if (acid)
                return 7;
            // The tests run in order of priority, so a lead with metallic 0.4 and width 0.8 gets
            // 14 and its width is not consulted.
            return spec.metallic > 0.35f ? 14 : (spec.width > 0.6f ? 23 : (spec.digital > 0.4f ? 3 : 9));
        case SoundType::pluck:
        case SoundType::keys:
            return spec.metallic > 0.3f ? 15 : (spec.digital > 0.4f ? 3 : 5);
        case SoundType::arp:
            return acid ? 7 : (spec.digital > 0.4f ? 3 : 2);
        case SoundType::fx:
        case SoundType::riser:
            return anyDescriptor (spec, {"laser", "hitech", "zap"}) ? 3 : 34;
        case SoundType::texture:
            return 19;
        case SoundType::stab:
            return spec.digital > 0.4f ? 3 : 5;
        case SoundType::pad:
        case SoundType::drone:
            return spec.digital > 0.45f || spec.metallic > 0.3f ? 17 : (spec.warmth > 0.55f ? 5 : 2);
        default:
            return 2;
        }
    };
    const auto table = (float)tableFor();
    // Both oscillators ask for the same table. The guard judges each request against that
    // parameter's own row, so the stored slots can still differ.
    write ("OSC1_WT_TABLE", table);
    write ("OSC2_WT_TABLE", table);
}

void AudibleMappingStage::writeSecondLayer()
{
    const bool bass = effType == SoundType::bass;
    // The second oscillator stays clearly audible even for a narrow sound: the level runs from
    // 0.55 at width 0 to 0.9 at width 1.
    write ("OSC2_LEVEL", clamp01 (width * 0.35f + 0.55f));
    write ("OSC2_WT_POSITION", clamp01 (bright * 0.45f + 0.25f + motion * 0.12f));
    write ("OSC2_WARP_AMOUNT", clampTo (metal * 0.1f + formant * 0.18f, -1.0f, 1.0f));
    write ("OSC2_MUTATE_AMOUNT", clamp01 (motion * 0.16f + metal * 0.16f));
    // Width 0.5 gives 4 voices and width 1 gives 7.
    write ("OSC2_UNISON_VOICES", nearest (clampTo (width * 6.0f + 1.0f, 1.0f, 16.0f)));
    write ("OSC2_UNISON_DETUNE", clamp01 (width * 0.2f + 0.1f));
    write ("OSC2_UNISON_SPREAD", clamp01 (width * 0.45f + 0.4f));
    // Runs from 7 at width 0 to 19 at width 1, and holds only while FM is weak: writeFmDepth sets
    // it to 0 once its depth exceeds 0.4.
    write ("OSC2_FINE", clampTo (width * 12.0f + 7.0f, -100.0f, 100.0f));
    if (bass)
        write ("OSC2_SEMITONE", -12.0f);
    // The same bass energy weighs more in a bass: a full score gives 0.7 there and 0.3 in other
    // types.
    write ("SUB_LEVEL", clamp01 (spec.bassEnergy) * (bass ? 0.7f : 0.3f));
    write ("NOISE_LEVEL", clamp01 (spec.noisiness) * 0.35f);
    const bool wideChorus = isOneOf (effType, {SoundType::pad, SoundType::keys, SoundType::drone, SoundType::texture});
    write ("CHORUS_MIX", clamp01 (width * (wideChorus ? 0.5f : 0.22f)));
    write ("CHORUS_RATE", clampTo (motion * 1.2f + 0.3f, 0.01f, 20.0f));
    write ("CHORUS_DEPTH", clamp01 (width * 0.3f + 0.3f));
}

void AudibleMappingStage::writeFmDepth()
{
    // Asking for less FM or less metal beats the FM words below, so such a prompt gets depth 0
    // even if it also mentions a bell.
    const bool reduced = promptReduces (spec, "fm") || promptReduces (spec, "metallic");
    // Passes the length along because a string_view need not end in a null character.
    const auto role = [] (std::string_view word) { return juce::String (word.data(), word.size()); };
    const bool flagged = !reduced && anyDescriptor (spec, {"fm", "operator", role (lexicon::roles::kFmPrefixTerm),
                                                           role (lexicon::roles::kFmModelTerm), "bell", "clang"});
    // Metal dominates the mix. Digital 0.2, metal 0.3 and drive 0.5 give 0.1 + 0.39 + 0.1 = 0.59,
    // which becomes a depth of about 1.0, or 1.89 when an FM word is present. Since base is at
    // most 1, base + 1.3 is the larger term for a flagged prompt, whose depth therefore lies
    // between 1.3 and 2.3.
    const float base = clamp01 (digital * 0.5f + metal * 1.3f + drive * 0.2f);
    float value = reduced ? 0.0f : 1.7f * base;
    if (flagged)
        value = std::max (base + 1.3f, value);
    value = clampTo (value, 0.0f, 2.6f);
    write ("FM_DEPTH_A_B", value);
    // Tests the depth computed here, not the one the guard may have stored. Past 0.4 the second
    // oscillator's detune from writeSecondLayer is undone, so this step must run after it. A bass
    // keeps its -12 semitones.
    if (value > 0.4f)
    {
        write ("OSC2_FINE", 0.0f);
        if (effType != SoundType::bass)
            write ("OSC2_SEMITONE", 0.0f);
    }
}

void AudibleMappingStage::writeModes()
{
    // The metal, hitech and drive test comes before the formant test, so a sound with drive 0.7
    // and formant 0.5 gets mode 4.
    float warpMode = 1.0f;
    if (metal > 0.4f || hasDescriptor (spec, "hitech") || drive > 0.6f)
        warpMode = 4.0f;
    else if (formant > 0.3f || anyDescriptor (spec, {"vowel", "formant"}))
        warpMode = 6.0f;
    write ("OSC1_WARP_MODE", warpMode);
    write ("OSC2_WARP_MODE", warpMode);

    // Later tests overwrite earlier ones, so the priority rises down the list: a wide, organic,
    // thick and chordal pad passes through 2, 3, 4 and 5 and ends at 6. A chaotic sound skips the
    // width and organic tests but can still be changed by the last two.
    float unisonMode = 0.0f;
    if (isOneOf (effType, {SoundType::pad, SoundType::keys, SoundType::drone, SoundType::texture}))
        unisonMode = 2.0f;
    else if (isOneOf (effType, {SoundType::lead, SoundType::arp}) && width > 0.5f)
        unisonMode = 1.0f;
    if (hasDescriptor (spec, "chaotic"))
        unisonMode = 4.0f;
    else
    {
        if (width > 0.78f)
            unisonMode = 3.0f;
        if (hasDescriptor (spec, "organic"))
            unisonMode = 4.0f;
    }
    if (anyDescriptor (spec, {"deep", "thick"}))
        unisonMode = 5.0f;
    if (spec.polyphony == IntentPolyphony::Chordal || hasDescriptor (spec, "chordal"))
        unisonMode = 6.0f;
    write ("OSC1_UNISON_MODE", unisonMode);
    write ("OSC2_UNISON_MODE", unisonMode);
    write ("VISUALIZATION_MODE", 3.0f);
}

// Adds a plain LFO route to the cutoff when the prompt spells one out or asks for a wobble. Other
// prompts leave LFO1 and the reserved slots untouched here.
void AudibleMappingStage::writeReservedCutoffFallback()
{
    // "A wobbly pitch" is a vibrato, not a wobbling filter.
    const bool wobble =
        anyDescriptor (spec, {"wobble", "wobbling", "dubstep", "stutter"}) && !promptWobblesOnlyThePitch (spec);
    static constexpr const char* kPhrases[]{"lfo to cutoff", "lfo-to-cutoff", "lfo cutoff", "cutoff lfo",
                                            "simple cutoff lfo"};
    // A wobble is a filter that moves in time, on every candidate: whatever routes its plan
    // has (a slow drift, a shallow one-sided sweep), it gets this one.
    const bool wobbleWords = wobble || promptAsksForWobble (spec);
    // The phrases are written in lower case because they are searched for in the lowered prompt.
    const bool asked = std::any_of (std::begin (kPhrases), std::end (kPhrases),
                                    [this] (const char* phrase) { return lowerPrompt.contains (phrase); }) ||
                       wobbleWords;
    if (!asked)
    {
        // The note is recorded for a candidate with some motion but no planned routes, to explain
        // why the cutoff stays still.
        if ((motion > 0.08f || wobble) && recipe.candidatePlan.modPlan.routes.isEmpty())
            report.skippedActions.add (
                "Suppressed legacy universal MOD30 LFO-to-cutoff fallback; no semantic mod route was "
                "present in this candidate plan.");
        return;
    }

    // The plan gate is lifted for the LFO and route writes because the candidate's plan need not
    // contain them. The previous setting is restored below, and an early return added in between
    // would leave the gate open for the type table.
    const bool bypass = writer.planGateBypass;
    writer.planGateBypass = true;
    write ("LFO1_SHAPE", 0.0f);
    // A wobble uses the synced rate with a fixed depth of 0.65. A plain LFO request runs free,
    // with rate and depth taken from motion.
    write ("LFO1_SYNC", wobbleWords ? 1.0f : 0.0f);
    write ("LFO1_BIPOLAR", 1.0f);
    float depth = 0.65f;
    if (wobbleWords)
        write ("LFO1_RATE_SYNC", 9.0f);
    else
    {
        // Motion 0.5 gives a rate of 1.3 and a depth of 0.365. At full motion the depth formula
        // reaches 0.59 and is held at 0.55.
        write ("LFO1_RATE", clampTo (motion * 2.0f + 0.3f, 0.05f, 8.0f));
        depth = clampTo (motion * 0.45f + 0.14f, 0.05f, 0.55f);
    }
    // Prefers slot 30 and, for a variation of the current patch, moves on to 31 or 32 if 30 is in
    // use.
    placeCompleteModRoute (30, 30, 32, 1.0f, 8.0f, depth, "explicit_simple_lfo_to_cutoff_reserved_fallback",
                           "reserved MOD30-32");
    writer.planGateBypass = bypass;
    report.appliedActions.add (
        "Reserved MOD30 fallback used only because prompt explicitly requested simple LFO-to-cutoff.");
}

void AudibleMappingStage::writeTypeTable()
{
    // Switches on the detected type rather than effType, so a riser reaches its own writer instead
    // of the fx one.
    switch (spec.soundType)
    {
    case SoundType::bass:
        writeBass();
        break;
    case SoundType::lead:
        writeLead();
        break;
    case SoundType::pad:
        writePad();
        break;
    case SoundType::pluck:
        writePluck();
        break;
    case SoundType::keys:
        writeKeys();
        break;
    case SoundType::arp:
        writeArp();
        break;
    case SoundType::fx:
        writeFx();
        break;
    case SoundType::riser:
        writeRiser();
        break;
    case SoundType::stab:
        writeStab();
        break;
    case SoundType::drone:
        writeDroneOrTexture (true);
        break;
    case SoundType::texture:
        writeDroneOrTexture (false);
        break;
    default:
        // The grammar overlay runs after the type values on both paths; an unmapped type still
        // receives it, along with the shared layers written earlier.
        applyGrammarOverlay();
        report.warnings.add (juce::String ("No Phase 2C audible mapping for sound type ") +
                             soundTypeName (spec.soundType) + "; candidate kept as cloned seed.");
        return;
    }
    applyGrammarOverlay();
}

void AudibleMappingStage::writeBass()
{
    write ("VOICES", 1.0f);
    write ("GLIDE_TIME", recipe.glideTime + offset (0, -35, 10, 80));
    write ("ATTACK", 0.003f);
    write ("DECAY", offset (0.26f, 0.2f, 0.3f, 0.29f));
    write ("SUSTAIN", sus * 0.18f + 0.64f + offset (0, 0.08f, -0.05f, -0.1f));
    write ("RELEASE", offset (0.07f, 0.05f, 0.1f, 0.07f));
    // With brightness 0.5 the variations spread around 2580: slot 0 gives 2700, slot 1 gives 2260,
    // slot 2 gives 3280 and slot 3 gives 3000.
    write ("FILTER1_CUTOFF", bright * 4800.0f + 180.0f + offset (120, -320, 700, 420));
    write ("FILTER1_RESONANCE", formant * 0.16f + 0.2f + offset (0, 0.04f, 0, 0.09f));
    write ("FILTER1_DRIVE", clamp01 (drive * 0.45f + 0.16f + offset (0, 0.08f, -0.04f, 0.16f)));
    write ("DIST_DRIVE", drive * 19.0f + 3.5f + offset (0, 2.5f, -1.5f, 7));
    write ("DIST_MIX", clamp01 (drive * 0.42f + 0.14f + offset (0, 0.08f, -0.04f, 0.18f)));
    write ("OSC1_WT_POSITION", clamp01 (bright * 0.28f + 0.22f + formant * 0.18f));
    write ("OSC1_MUTATE_AMOUNT", clamp01 (drive * 0.34f + motion * 0.1f + offset (0.04f, 0.02f, 0, 0.22f)));
    write ("OSC1_WARP_AMOUNT", clampTo (drive * 0.2f + formant * 0.22f + offset (0.04f, 0.03f, 0, 0.2f), -1.0f, 1.0f));
    write ("REVERB_MIX", reverbSend (0.01f));
    // A bass gets a fixed trace of delay instead of delaySend, so neither wetness nor the recipe's
    // delay mix can raise it.
    write ("DELAY_MIX", suppressors.suppressDelay ? 0.0f : 0.01f);
    // A narrow bass keeps whatever unison the seed has on the first oscillator. Above the
    // threshold, width 0.5 gives 4 voices and width 1 gives 6.
    if (width > 0.4f)
    {
        write ("OSC1_UNISON_VOICES", nearest (clampTo (width * 4.0f + 2.0f, 2.0f, 7.0f)));
        write ("OSC1_UNISON_DETUNE", clamp01 (width * 0.22f + 0.1f));
        write ("OSC1_UNISON_SPREAD", clamp01 (width * 0.3f + 0.18f));
    }
    // These writes replace the resonance and glide set above for all four variations, so they have
    // to come last.
    if (acid)
    {
        write ("FILTER1_RESONANCE", 0.42f);
        write ("GLIDE_TIME", 30.0f);
    }
}

void AudibleMappingStage::writeLead()
{
    write ("VOICES", recipe.mono ? 1.0f : 4.0f);
    write ("GLIDE_TIME", recipe.glideTime + offset (0, -10, 10, 35));
    write ("ATTACK", offset (0.01f, 0.006f, 0.014f, 0.01f));
    write ("DECAY", std::max (0.02f, 0.32f - pluck * 0.18f + offset (0, -0.08f, 0.08f, 0.04f)));
    // Pluckiness pulls the sustain down faster than the sustain score lifts it: with both at 0.5,
    // slot 0 gives 0.58 + 0.14 - 0.175 = 0.545.
    write ("SUSTAIN", 0.58f + sus * 0.28f - pluck * 0.35f + offset (0, -0.08f, 0.06f, -0.04f));
    write ("RELEASE", wet * 0.25f + 0.26f + offset (0, -0.08f, 0.18f, 0.04f));
    // Width decides between 1 and 3 voices, and slots 2 and 3 add to that, so a wide lead in slot
    // 2 has 5.
    write ("OSC1_UNISON_VOICES", (width > 0.55f ? 3.0f : 1.0f) + offset (0, 0, 2, 1));
    write ("OSC1_UNISON_DETUNE", clamp01 (width * 0.08f + 0.06f + offset (0, -0.02f, 0.08f, 0.04f)));
    write ("OSC1_UNISON_SPREAD", clamp01 (width * 0.42f + 0.28f + offset (0, -0.1f, 0.18f, 0.08f)));
    write ("FILTER1_CUTOFF", bright * 6200.0f + 520.0f + offset (120, -320, 700, 420));
    write ("FILTER1_RESONANCE",
           clamp01 (formant * 0.16f + (acid ? 0.14f : 0.0f) + 0.18f + offset (0, 0.04f, 0.02f, 0.08f)));
    write ("FILTER1_DRIVE", clamp01 (drive * 0.28f + 0.08f));
    write ("OSC1_WT_POSITION", clamp01 (bright * 0.42f + 0.24f + digital * 0.14f));
    write ("OSC1_WARP_AMOUNT", clampTo (formant * 0.22f + 0.04f + metal * 0.12f, -1.0f, 1.0f));
    write ("OSC1_MUTATE_AMOUNT", clamp01 (motion * 0.14f + 0.02f + metal * 0.18f));
    write ("DELAY_MIX", delaySend (0.05f) + offset (0, -0.02f, 0.08f, 0.03f));
    write ("REVERB_MIX", reverbSend (0.04f) + offset (0, -0.02f, 0.1f, 0.04f));
}

void AudibleMappingStage::writePad()
{
    write ("VOICES", width * 3.0f + 7.0f + offset (0, -2, 2, 0));
    // The floor matters for a plucky pad: with sustain 0, pluck 1 and slot 1 the sum is 0.62 -
    // 0.55 - 0.2 = -0.13, and 0.002 is written instead of a negative time.
    write ("ATTACK", std::max (0.002f, 0.62f + sus * 0.5f - pluck * 0.55f + offset (0, -0.2f, 0.25f, 0.05f)));
    write ("DECAY", std::max (0.02f, 0.9f + sus * 0.6f - pluck * 0.4f + offset (0, -0.25f, 0.35f, 0.1f)));
    write ("SUSTAIN", 0.78f + sus * 0.18f - pluck * 0.42f + offset (0, -0.08f, 0.05f, 0));
    write ("RELEASE", std::max (0.01f, 1.3f + sus * 1.1f - pluck * 0.9f + offset (0, -0.35f, 0.7f, 0.2f)));
    // The sum may be fractional; applyValueRules rounds unison voices with ties to even. Width 0.5
    // in slot 0 gives 6.5 and ends as 6.
    write ("OSC1_UNISON_VOICES", width * 5.0f + 4.0f + offset (0, -2, 3, 1));
    write ("OSC1_UNISON_DETUNE", clamp01 (width * 0.12f + 0.12f + offset (0, -0.04f, 0.1f, 0.04f)));
    write ("OSC1_UNISON_SPREAD", clamp01 (width * 0.42f + 0.45f + offset (0, -0.18f, 0.12f, 0.08f)));
    write ("FILTER1_CUTOFF", bright * 6200.0f + 520.0f + offset (120, -320, 700, 420));
    write ("FILTER1_RESONANCE", clamp01 (digital * 0.12f + 0.08f + metal * 0.1f));
    write ("FILTER1_DRIVE", clamp01 (drive * 0.24f));
    // Warmth is the one score that lowers the position here; brightness, motion and digital raise
    // it.
    write ("OSC1_WT_POSITION", clamp01 (bright * 0.32f + 0.28f + motion * 0.18f + digital * 0.12f - warm * 0.12f));
    write ("OSC1_WARP_AMOUNT", clampTo (formant * 0.1f + 0.03f + offset (0.01f, 0, 0.03f, 0.14f), -1.0f, 1.0f));
    write ("OSC1_MUTATE_AMOUNT", clamp01 (motion * 0.18f + metal * 0.12f + offset (0.02f, 0, 0.04f, 0.12f)));
    write ("REVERB_MIX", reverbSend (0.24f) + offset (0, -0.1f, 0.2f, 0.08f));
    write ("REVERB_SIZE", wet * 0.18f + 0.64f + offset (0, -0.14f, 0.18f, 0.1f));
    write ("REVERB_WIDTH", width * 0.2f + 0.72f + offset (0, -0.18f, 0.1f, 0.08f));
    write ("DELAY_MIX", delaySend (0.03f) + offset (0, -0.03f, 0.09f, 0.03f));
    write ("DELAY_SPREAD", width * 0.28f + 0.35f + offset (0, -0.2f, 0.35f, 0.15f));
}

void AudibleMappingStage::writePluck()
{
    // One boost drives two parameters: 0.18 is added to the resonance directly, and 0.18 * 3800 =
    // 684 to the envelope amount, which becomes 3384 in slot 0.
    const float acidBoost = acid ? 0.18f : 0.0f;
    write ("ATTACK", offset (0.0035f, 0.0015f, 0.003f, 0.0025f));
    write ("DECAY", 0.12f - pluck * 0.04f + offset (0, -0.04f, 0.03f, 0.01f));
    // The numbers are balanced so that the most plucky sound in slot 1 comes down to about zero:
    // 0.13 - 0.08 - 0.05. A larger reduction would need a floor.
    write ("SUSTAIN", 0.13f - pluck * 0.08f + offset (0.03f, -0.05f, 0.02f, 0));
    write ("RELEASE", offset (0.14f, 0.09f, 0.23f, 0.16f));
    write ("FILTER1_CUTOFF", bright * 6200.0f + 520.0f + offset (120, -320, 700, 420));
    write ("FILTER1_RESONANCE", std::min (1.0f, 0.34f + acidBoost + offset (0, 0.08f, 0.03f, 0.1f)));
    write ("FILTER1_ENV_AMOUNT", acidBoost * 3800.0f + 2600.0f + offset (100, 300, 800, 1100));
    write ("OSC1_WT_POSITION", clamp01 (bright * 0.42f + 0.18f + motion * 0.12f + digital * 0.1f));
    write ("OSC1_WARP_AMOUNT", clampTo (formant * 0.16f + 0.04f + offset (0.02f, 0, 0.03f, 0.18f), -1.0f, 1.0f));
    write ("OSC1_MUTATE_AMOUNT", clamp01 (metal * 0.15f + 0.03f + offset (0.01f, 0, 0.02f, 0.14f)));
    write ("DELAY_MIX", delaySend (acid ? 0.1f : 0.04f) + offset (0, -0.02f, 0.08f, 0.02f));
    write ("DELAY_FEEDBACK", (acid ? 0.26f : 0.18f) + offset (0, -0.05f, 0.12f, 0.04f));
    write ("REVERB_MIX", reverbSend (0.02f) + offset (0, -0.02f, 0.13f, 0.04f));
    write ("REVERB_SIZE", offset (0.38f, 0.3f, 0.66f, 0.48f));
}

void AudibleMappingStage::writeKeys()
{
    const bool wide = width > 0.6f;
    write ("VOICES", 8.0f);
    if (hasDescriptor (spec, "bell"))
    {
        // A bell is struck: it speaks at once and rings down while held.
        write ("ATTACK", 0.002f + offset (0, 0, 0.002f, 0.001f));
        // Sustain 0.5 in slot 0 gives a decay of 2.0, against at most 0.58 for keys that are not
        // bells.
        write ("DECAY", clampTo (1.6f + sus * 0.8f + offset (0, -0.3f, 0.5f, 0.2f), 0.6f, 4.0f));
        write ("SUSTAIN", clampTo (0.06f + sus * 0.08f + offset (0, -0.02f, 0.04f, 0.02f), 0.0f, 0.25f));
        write ("RELEASE", clampTo (1.4f + wet * 0.6f + offset (0, -0.2f, 0.5f, 0.2f), 0.3f, 4.0f));
    }
    else
    {
        // Full pluckiness in slot 1 cancels the attack completely, 0.018 - 0.012 - 0.006, so the
        // floor supplies 0.002.
        write ("ATTACK", std::max (0.002f, 0.018f - pluck * 0.012f + offset (0, -0.006f, 0.008f, 0)));
        write ("DECAY", std::max (0.03f, 0.42f - pluck * 0.25f + offset (0, -0.12f, 0.16f, 0.04f)));
        write ("SUSTAIN", 0.52f + sus * 0.18f - pluck * 0.38f + offset (0, -0.08f, 0.06f, -0.02f));
        write ("RELEASE", std::max (0.02f, 0.36f + wet * 0.32f - pluck * 0.22f + offset (0, -0.1f, 0.18f, 0.05f)));
    }
    write ("OSC1_UNISON_VOICES", wide ? 3.0f : 1.0f);
    write ("OSC1_UNISON_DETUNE", wide ? 0.06f : 0.01f);
    write ("OSC1_UNISON_SPREAD", clamp01 (width * 0.44f + 0.2f));
    // Warmth opens the filter slightly as well. Brightness and warmth of 0.5 give 0.47 * 6200 +
    // 520, and slot 0 adds 120, for 3554.
    write ("FILTER1_CUTOFF",
           clampTo (clamp01 (bright * 0.86f + warm * 0.08f) * 6200.0f + 520.0f + offset (120, -320, 700, 420), 20.0f,
                    20000.0f));
    write ("FILTER1_RESONANCE", (acid ? 0.14f : 0.0f) + 0.12f);
    write ("FILTER1_DRIVE", clamp01 (warm * 0.08f + 0.04f + drive * 0.16f));
    write ("OSC1_WT_POSITION", clamp01 (bright * 0.28f + 0.26f + warm * 0.1f));
    write ("OSC1_WARP_AMOUNT", clampTo (digital * 0.12f + 0.02f + metal * 0.1f, -1.0f, 1.0f));
    write ("DELAY_MIX", delaySend (0.02f) + offset (0, -0.01f, 0.07f, 0.02f));
    write ("REVERB_MIX", reverbSend (0.05f) + offset (0, -0.02f, 0.1f, 0.02f));
}

void AudibleMappingStage::writeArp()
{
    const bool wide = width > 0.6f;
    write ("ARP_ON", 1.0f);
    // The word down wins over motion, which otherwise chooses between modes 2 and 0.
    write ("ARP_MODE", hasDescriptor (spec, "down") ? 1.0f : (motion > 0.45f ? 2.0f : 0.0f));
    write ("ARP_OCTAVES", nearest (clampTo (width * 2.0f + 1.0f, 1.0f, 4.0f)));
    // If a prompt contains both fast and slow, fast decides.
    write ("ARP_RATE_SYNC",
           hasDescriptor (spec, "fast") ? 15.0f : (anyDescriptor (spec, {"slow", "halftime"}) ? 9.0f : 12.0f));
    // Sustain 0.5 gives a gate of 0.6, or 0.35 with staccato; the lower bound keeps the gate from
    // closing entirely.
    write ("ARP_GATE", clampTo (sus * 0.2f + 0.5f - (hasDescriptor (spec, "staccato") ? 0.25f : 0.0f), 0.1f, 1.0f));
    report.appliedActions.add (
        "2-d ARP semantic contract materialized: ARP_ON/MODE/OCTAVES/RATE_SYNC/GATE allowed only for "
        "SoundType::Arp.");
    write ("VOICES", 4.0f);
    write ("ATTACK", 0.004f);
    write ("DECAY", offset (0.14f, 0.09f, 0.18f, 0.14f));
    write ("SUSTAIN", offset (0.18f, 0.11f, 0.23f, 0.15f));
    write ("RELEASE", offset (0.12f, 0.08f, 0.22f, 0.14f));
    write ("OSC1_UNISON_VOICES", wide ? 3.0f : 1.0f);
    write ("OSC1_UNISON_DETUNE", wide ? 0.08f : 0.02f);
    write ("OSC1_UNISON_SPREAD", clamp01 (width * 0.48f + 0.25f));
    write ("FILTER1_CUTOFF", bright * 6200.0f + 520.0f + offset (120, -320, 700, 420));
    write ("FILTER1_RESONANCE", (acid ? 0.12f : 0.0f) + 0.3f + offset (0, 0.06f, 0.04f, 0.08f));
    write ("FILTER1_ENV_AMOUNT", offset (1900, 2250, 2600, 2800));
    write ("OSC1_WT_POSITION", clamp01 (bright * 0.42f + 0.2f + motion * 0.16f));
    write ("DELAY_MIX", delaySend (0.1f) + offset (0, -0.03f, 0.1f, 0.04f));
    write ("DELAY_FEEDBACK", offset (0.24f, 0.19f, 0.4f, 0.32f));
    write ("REVERB_MIX", reverbSend (0.03f) + offset (0, -0.02f, 0.08f, 0.04f));
}

void AudibleMappingStage::writeFx()
{
    const bool zap = anyDescriptor (spec, {"laser", "zap", "hitech"});
    const bool wide = width > 0.6f;
    write ("VOICES", wide ? 3.0f : 1.0f);
    write ("ATTACK", zap ? 0.001f : 0.01f);
    write ("DECAY", (zap ? 0.09f : 0.28f) + offset (0, -0.04f, 0.08f, 0.12f));
    write ("SUSTAIN", zap ? 0.02f : offset (0.18f, 0.1f, 0.24f, 0.2f));
    write ("RELEASE", (zap ? 0.16f : 0.42f) + offset (0, -0.06f, 0.18f, 0.12f));
    write ("OSC1_UNISON_VOICES", wide ? 3.0f : 1.0f);
    write ("OSC1_UNISON_DETUNE", wide ? 0.14f : 0.02f);
    write ("OSC1_UNISON_SPREAD", clamp01 (width * 0.52f + 0.25f));
    // A zap starts from a fixed 7200 and ignores brightness. Other effects follow it: brightness
    // 0.5 gives 5200 before the variation's nudge.
    write ("FILTER1_CUTOFF",
           clampTo ((zap ? 7200.0f : bright * 5200.0f + 2600.0f) + offset (0, -900, 1200, 2200), 20.0f, 20000.0f));
    write ("FILTER1_RESONANCE", std::min (1.0f, (zap ? 0.72f : 0.36f) + offset (0, 0.06f, 0.04f, 0.12f)));
    write ("FILTER1_ENV_AMOUNT", (zap ? 5200.0f : 2800.0f) + offset (0, 500, 900, 1800));
    write ("FILTER1_DRIVE", clamp01 (drive * 0.38f + 0.08f));
    write ("OSC1_WT_POSITION", clamp01 (bright * 0.34f + 0.4f + digital * 0.18f));
    write ("OSC1_WARP_AMOUNT", clampTo (motion * 0.24f + 0.1f + formant * 0.16f, -1.0f, 1.0f));
    write ("OSC1_MUTATE_AMOUNT", clamp01 (motion * 0.28f + 0.1f + metal * 0.2f));
    write ("DIST_DRIVE", (zap ? 4.0f : 0.0f) + drive * 14.0f + 2.0f);
    write ("DIST_MIX", clamp01 (drive * 0.34f + 0.1f));
    write ("DELAY_MIX", delaySend (zap ? 0.12f : 0.06f) + offset (0, -0.02f, 0.08f, 0.05f));
    write ("DELAY_FEEDBACK", (zap ? 0.32f : 0.22f) + offset (0, -0.04f, 0.12f, 0.08f));
    write ("REVERB_MIX", reverbSend (0.06f) + offset (0, -0.03f, 0.1f, 0.06f));
}

void AudibleMappingStage::writeRiser()
{
    write ("VOICES", 1.0f);
    // The long attack makes the rise: sustain 0.5 gives 2.4 in slot 0 and 1.8 in slot 1.
    write ("ATTACK", std::max (0.05f, sus * 1.2f + 1.8f + offset (0, -0.6f, 0.8f, 0.3f)));
    write ("DECAY", 0.6f);
    write ("SUSTAIN", 0.95f);
    write ("RELEASE", offset (0.7f, 0.5f, 1.3f, 0.9f));
    write ("OSC1_UNISON_VOICES", nearest (clampTo (width * 4.0f + 3.0f, 1.0f, 7.0f)));
    write ("OSC1_UNISON_DETUNE", clamp01 (width * 0.2f + 0.18f));
    write ("OSC1_UNISON_SPREAD", clamp01 (width * 0.35f + 0.55f));
    write ("FILTER1_CUTOFF", clampTo (bright * 1600.0f + 700.0f, 20.0f, 20000.0f));
    write ("FILTER1_RESONANCE", clamp01 ((acid ? 0.12f : 0.0f) + 0.28f));
    // Replaces the lower noise level from writeSecondLayer: noisiness 0.4 gives 0.38 here instead
    // of 0.14.
    write ("NOISE_LEVEL", clamp01 (clamp01 (spec.noisiness) * 0.45f + 0.2f));
    write ("OSC1_WT_POSITION", clamp01 (bright * 0.3f + 0.3f + motion * 0.2f));
    write ("LFO1_SHAPE", 1.0f);
    write ("LFO1_SYNC", 0.0f);
    write ("LFO1_BIPOLAR", 0.0f);
    write ("LFO1_ENVELOPE", 1.0f);
    // A higher sustain score slows the LFO, from 0.5 at 0 to 0.25 at 1, in step with the longer
    // attack it brings above.
    write ("LFO1_RATE", clampTo (0.5f - sus * 0.25f, 0.05f, 2.0f));
    // Two routes share LFO1's settings, the first to the cutoff and the second to pitch. In a
    // variation of the current patch either may move to another empty slot from 1 to 8, so the
    // numbers 1 and 2 are preferences. The order matters, since the second search has to see the
    // slot the first one filled.
    placeCompleteModRoute (1, 1, 8, 1.0f, 8.0f, 0.75f, "riser_lfo_to_cutoff_p0", "R3.2 P0 MOD1-8");
    placeCompleteModRoute (2, 1, 8, 1.0f, 1.0f, clampTo (motion * 0.12f + 0.22f, 0.1f, 0.4f), "riser_lfo_to_pitch_p0",
                           "R3.2 P0 MOD1-8");
    write ("REVERB_MIX", reverbSend (0.28f));
    write ("REVERB_SIZE", 0.7f);
    write ("DELAY_MIX", delaySend (0.14f));
}

void AudibleMappingStage::writeStab()
{
    // The limit for a wide stab is 0.55, lower than the 0.6 used for keys, arp and fx.
    const bool wide = width > 0.55f;
    write ("VOICES", 6.0f);
    write ("ATTACK", 0.004f);
    write ("DECAY", offset (0.22f, 0.15f, 0.3f, 0.25f));
    write ("SUSTAIN", offset (0.25f, 0.15f, 0.29f, 0.21f));
    write ("RELEASE", wet * 0.28f + 0.24f + offset (0, -0.08f, 0.18f, 0.04f));
    write ("OSC1_UNISON_VOICES", wide ? 4.0f : 2.0f);
    write ("OSC1_UNISON_DETUNE", wide ? 0.08f : 0.03f);
    write ("OSC1_UNISON_SPREAD", clamp01 (width * 0.44f + 0.28f));
    write ("FILTER1_CUTOFF", bright * 6200.0f + 520.0f + offset (120, -320, 700, 420));
    write ("FILTER1_RESONANCE", (acid ? 0.12f : 0.0f) + 0.24f);
    write ("FILTER1_ENV_AMOUNT", offset (1600, 2000, 2200, 2400));
    write ("OSC1_WT_POSITION", clamp01 (bright * 0.36f + 0.24f + warm * 0.08f));
    write ("DELAY_MIX", delaySend (0.03f) + offset (0, -0.02f, 0.08f, 0.02f));
    write ("REVERB_MIX", reverbSend (0.04f) + offset (0, -0.02f, 0.12f, 0.03f));
}

void AudibleMappingStage::writeDroneOrTexture (bool drone)
{
    // Each pair below reads drone first, texture second. The two types share the formulas and
    // variation nudges and differ in these base values: in slot 1 a drone gets 6 - 2 = 4 voices
    // and a texture 3.
    const auto pick = [drone] (float droneValue, float textureValue) { return drone ? droneValue : textureValue; };
    write ("VOICES", pick (6, 5) + offset (0, -2, 3, 1));
    write ("ATTACK", pick (1.4f, 0.9f) + offset (0, -0.3f, 0.4f, 0.2f));
    write ("DECAY", pick (1.8f, 1.1f) + offset (0, -0.3f, 0.5f, 0.3f));
    write ("SUSTAIN", pick (0.92f, 0.72f) + offset (0, -0.12f, 0.04f, -0.04f));
    write ("RELEASE", pick (2.7f, 1.5f) + offset (0, -0.45f, 0.7f, 0.4f));
    write ("OSC1_UNISON_VOICES", width * 5.0f + 3.0f + offset (0, -2, 3, 1));
    write ("OSC1_UNISON_DETUNE", clamp01 (width * 0.1f + 0.1f + motion * 0.04f + offset (0, -0.04f, 0.08f, 0.08f)));
    write ("OSC1_UNISON_SPREAD", clamp01 (width * 0.42f + 0.48f + offset (0, -0.18f, 0.12f, 0.08f)));
    write ("FILTER1_CUTOFF", bright * 6200.0f + 520.0f + offset (120, -320, 700, 420));
    write ("FILTER1_RESONANCE", clamp01 (metal * 0.18f + 0.1f + formant * 0.12f));
    write ("OSC1_WT_POSITION", clamp01 (bright * 0.26f + 0.3f + motion * 0.26f + digital * 0.1f));
    write ("OSC1_WARP_AMOUNT",
           clampTo (formant * 0.16f + 0.03f + metal * 0.1f + offset (0.01f, 0, 0.04f, 0.18f), -1.0f, 1.0f));
    // Noisiness is used as it comes from the spec, unlike the scores clamped in the constructor,
    // so the outer clamp01 is what bounds the sum.
    write ("OSC1_MUTATE_AMOUNT",
           clamp01 (motion * 0.22f + 0.05f + spec.noisiness * 0.12f + offset (0.02f, 0, 0.06f, 0.16f)));
    write ("REVERB_MIX", reverbSend (pick (0.32f, 0.2f)) + offset (0, -0.1f, 0.18f, 0.08f));
    write ("REVERB_SIZE", pick (0.82f, 0.68f) + offset (0, -0.16f, 0.14f, 0.08f));
    write ("REVERB_WIDTH", width * 0.22f + 0.7f + offset (0, -0.16f, 0.1f, 0.08f));
    write ("DELAY_MIX", delaySend (pick (0.04f, 0.06f)) + offset (0, -0.03f, 0.08f, 0.04f));
    write ("DELAY_SPREAD", width * 0.35f + 0.35f + offset (0, -0.2f, 0.3f, 0.14f));
}

void OrlunePatchCompiler::applyAudibleMapping (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                               const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                               OrluneCompileReport& report) const
{
    // The stage is a temporary that lives for this one call, so the references handed to it need
    // to stay valid no longer than that.
    AudibleMappingStage (*this, state, recipe, spec, catalog, report).run();
}
} // namespace orlune::intent
