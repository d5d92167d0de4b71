// A new sound that speaks at once (an attack of 100 ms or less) is heard at its envelope's
// level, not at the level of a beat. Two layers a few cents apart, or a unison stack of voices
// a few cents apart, rise and fall together once or twice a second, so the note's loudest
// moment comes half a second or a second after its start and the held note sags under it; a
// free-running LFO slower than two cycles a second on the pitch, the filter, a wavetable or
// the distortion swells and sags the note the same way. Unless the words ask for that beating
// (detuned, reese ...) the layers play in tune and those sweeps rest. A sound that also holds
// (a sustain of 0.3 or more, or an electric piano, whose beat would hide its ring-down) plays
// one voice per oscillator without drift, and a held one little chorus or phaser, unless the
// words ask for a stack (supersaw, unison, thick, fat, wide, stereo, chorus ...) or a wobble,
// whose sweep its stack helps to hear; where they do, its sustain lies far enough under the
// attack for the attack to stay the loudest moment, unless the words ask it to come in at once
// ("right away", "no fade in"): then it keeps its sustain and its chorus sweeps fast.
// An organ, a soft wind and a chip lead hold steady whatever the stack words.

#include "intent/compiler/ModRouteSlots.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/compiler/SlotBoundWriter.h"
#include "intent/compiler/SoundClassWords.h"

#include <cmath>

namespace orlune::intent
{
namespace
{
constexpr float kFastAttackSeconds = 0.1f;
constexpr float kHeldSustain = 0.3f;
// A fine tune under this is a beat against the other layer, not an interval.
constexpr float kBeatingCents = 50.0f;
// A free-running LFO slower than this swells and sags the note.
constexpr float kSlowSweepHz = 2.0f;
// A chorus sweeping this fast or faster combs the note's partials by within a quarter of a
// second, again and again.
constexpr float kChorusSweepHz = 2.0f;
// The plan's motion routes live in these slots; later slots hold the macros and the explicit
// LFO-to-cutoff fallback of a wobble.
constexpr int kPlannedRouteSlots = 8;

bool asksForBeating (const OrluneIntentSpec& spec)
{
    return promptContainsAnyOf (spec, {"detuned", "detune", "detuning", "reese", "reece", "hoover", "beating"});
}

bool asksForStack (const OrluneIntentSpec& spec)
{
    return promptContainsAnyOf (spec, {"supersaw", "supersaws", "super saw", "unison", "thick",  "thicker", "fat",
                                       "fatter",   "huge",      "massive",   "wide",   "wider",  "widest",  "stereo",
                                       "chorus",   "chorused",  "ensemble",  "lush",   "lusher", "stacked"});
}

bool asksForMotion (const OrluneIntentSpec& spec)
{
    return promptAsksForWobble (spec) ||
           promptContainsAnyOf (spec, {"evolving", "evolve", "evolves", "moving", "movement", "motion", "animated",
                                       "morphing", "morph", "shifting", "sweeping", "sweep", "modulated", "drifting"});
}

// The LFO (1 .. 8) a route source id names, or 0 for any other source.
int lfoOfSource (float source)
{
    const int id = (int)std::lround (source);
    if (id >= 1 && id <= 4)
        return id;
    if (id >= 9 && id <= 12)
        return id - 4;
    return 0;
}
} // namespace

void OrlunePatchCompiler::applySteadyHold (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                           const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                           OrluneCompileReport& report) const
{
    const auto named = soundClassNamedBy (spec);
    const bool steadyInstrument =
        named == SoundClass::organ || named == SoundClass::softWind || named == SoundClass::chipLead;
    const auto read = [&] (const juce::String& id, float absent) { return readParam (state, id).value_or (absent); };
    const bool speaksAtOnce = read ("AMP_MODE_SWITCH", 0.0f) < 0.5f && read ("ATTACK", 1.0f) <= kFastAttackSeconds;
    // An electric piano rings down from its strike: a beat that crests later is heard as a
    // swell however low its sustain.
    const bool speaksAndHolds =
        speaksAtOnce && (read ("SUSTAIN", 0.0f) >= kHeldSustain || named == SoundClass::electricPiano);
    if (!steadyInstrument && !speaksAtOnce)
        return;

    SlotBoundWriter slot (*this, state, catalog, report, recipe.candidateIndex);
    if (!asksForBeating (spec))
    {
        for (const auto* fine : {"OSC1_FINE", "OSC2_FINE"})
            if (const auto cents = read (fine, 0.0f); cents != 0.0f && std::abs (cents) < kBeatingCents)
                slot.set (fine, 0.0f);

        if (!asksForMotion (spec))
            for (int route = 1; route <= kPlannedRouteSlots; ++route)
            {
                const int lfo = lfoOfSource (read (routeParamId (route, "SRC"), 0.0f));
                const auto destination = (int)std::lround (read (routeParamId (route, "DST"), 0.0f));
                const auto lfoId = "LFO" + juce::String (lfo);
                // Pitch, filter, oscillator and distortion destinations move what is heard;
                // delay, reverb and pan ones do not make the note swell.
                if (lfo == 0 || destination < 1 || destination > 43 || read (lfoId + "_SYNC", 0.0f) >= 0.5f ||
                    read (lfoId + "_RATE", 1.0f) >= kSlowSweepHz)
                    continue;
                slot.set (routeParamId (route, "DEPTH"), 0.0f);
            }
    }
    if (steadyInstrument ||
        (speaksAndHolds && !asksForStack (spec) && !asksForBeating (spec) && !promptAsksForWobble (spec)))
    {
        for (const auto* osc : {"OSC1", "OSC2"})
        {
            slot.atMost (juce::String (osc) + "_UNISON_VOICES", {1.0f, 1.0f, 1.0f, 1.0f});
            slot.atMost (juce::String (osc) + "_UNISON_DRIFT", {0.0f, 0.0f, 0.0f, 0.0f});
        }
        // A chorus is a stack of delayed copies: half mixed with the dry sound it combs it, and
        // the held note swells and sags with its sweep.
        if (read ("SUSTAIN", 0.0f) >= kHeldSustain)
            for (const auto* mix : {"CHORUS_MIX", "PHASER_MIX"})
                slot.atMost (mix, {0.1f, 0.08f, 0.12f, 0.1f});
    }
    else if (speaksAndHolds && (asksForBeating (spec) || read ("OSC1_UNISON_VOICES", 1.0f) >= 2.0f ||
                                read ("OSC2_UNISON_VOICES", 1.0f) >= 2.0f))
    {
        // The stack or the beat the words ask for wanders by up to 6 dB while held: the attack
        // stays the loudest moment when the sustain lies 6 dB under it. Layers a few cents
        // apart, and a bass's stack under its low cutoff and its sub, crest higher: there a
        // sustain of one half is heard only a dB or two under the attack, and the crests of the
        // beat (or of a second, driven filter stage's colour) outgrow the onset.
        if (spec.soundType == SoundType::bass || asksForBeating (spec))
            slot.atMost ("SUSTAIN", {0.3f, 0.28f, 0.3f, 0.3f});
        else if (promptAsksToSpeakAtOnce (spec) != nullptr)
        {
            // A held sound asked to come in at once ("a wide pad that comes in right away")
            // is heard at its held level from the start: it keeps its sustain, and its
            // chorus sweeps twice a second or faster, so that the comb passes its partials by
            // again and again instead of swelling the note once over its first second.
            if (read ("CHORUS_MIX", 0.0f) > 0.0f)
                slot.atLeast ("CHORUS_RATE", {kChorusSweepHz, kChorusSweepHz, kChorusSweepHz, kChorusSweepHz});
            if (read ("PHASER_MIX", 0.0f) > 0.0f)
                slot.atLeast ("PHASER_RATE", {kChorusSweepHz, kChorusSweepHz, kChorusSweepHz, kChorusSweepHz});
        }
        else
            slot.atMost ("SUSTAIN", {0.5f, 0.48f, 0.52f, 0.5f});
    }
    slot.addReportLine ("Steady hold of a sound that speaks at once");
}
} // namespace orlune::intent
