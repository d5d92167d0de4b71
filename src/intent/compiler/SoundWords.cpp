// The words that name what a new sound is, heard on every candidate whatever its variation axis
// and body stage: a plucked envelope (and a dark one on a bass), the low body of a deep or sub
// bass, the low filter of a dark drone (and of any other dark sound), the open filters of a bright sound, the climb of a riser, the low filter a wobble
// sweeps, the arpeggiator of an arpeggio. The axis still varies how (each slot has its own values); values already beyond them
// stay.

#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/compiler/SlotBoundWriter.h"

#include <cmath>

namespace orlune::intent
{
void OrlunePatchCompiler::applySoundWords (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                           const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                           OrluneCompileReport& report) const
{
    SlotBoundWriter slot (*this, state, catalog, report, recipe.candidateIndex);

    // A pluck speaks at once and falls to a low level while held.
    const bool plucked = promptAsksForPluck (spec);
    if (plucked)
    {
        slot.atMost ("ATTACK", {0.004f, 0.002f, 0.006f, 0.003f});
        slot.atMost ("DECAY", {0.24f, 0.16f, 0.32f, 0.2f});
        slot.atMost ("SUSTAIN", {0.1f, 0.05f, 0.14f, 0.08f});
    }

    // A plucked bass is a dark thump, unless the words ask for a bright one: the filter closes
    // low and opens only for the start of the note, and nothing after it adds back the
    // harmonics it takes out.
    const bool bass = spec.soundType == SoundType::bass || promptContainsAnyOf (spec, {"bass", "basses", "bassline"});
    if ((plucked || hasDescriptor (spec, "pluck_bass")) && bass && !promptAsksForBrightness (spec))
    {
        slot.lowPassAt ({900.0f, 1100.0f, 750.0f, 1000.0f});
        slot.atMost ("FILTER1_ENV_AMOUNT", {1400.0f, 1800.0f, 1100.0f, 1600.0f});
        slot.atMost ("FILTER2_ENV_AMOUNT", {1400.0f, 1800.0f, 1100.0f, 1600.0f});
        slot.atMost ("FILTER1_RESONANCE", {0.3f, 0.34f, 0.26f, 0.3f});
        slot.atMost ("DIST_MIX", {0.08f, 0.1f, 0.06f, 0.08f});
    }

    // Any other bass stays dark unless bright words ask otherwise: its low-pass sits low enough
    // that the body, not the fizz, is what is heard. Sounds named for their bite (acid, growl,
    // neuro, reese, distorted, a wobble) keep their own filter.
    if (spec.soundType == SoundType::bass && !plucked && !promptAsksForBrightness (spec) &&
        !promptNamesDistortion (spec) && !promptAsksForWobble (spec) &&
        !promptContainsAnyOf (spec,
                              {"acid", "growl", "growling", "neuro", "neurobass", "reese", "distorted", "distortion",
                               "screaming", "aggressive", "harsh", "gritty", "grit", "wobble", "hoover", "fm"}))
    {
        slot.lowPassAt ({1300.0f, 1600.0f, 1100.0f, 1450.0f});
        slot.atMost ("FILTER1_ENV_AMOUNT", {1800.0f, 2200.0f, 1500.0f, 2000.0f});
        slot.atMost ("FILTER2_ENV_AMOUNT", {1800.0f, 2200.0f, 1500.0f, 2000.0f});
        slot.atMost ("DIST_MIX", {0.12f, 0.15f, 0.1f, 0.12f});
        slot.atMost ("NOISE_LEVEL", {0.03f, 0.04f, 0.02f, 0.03f});
    }

    // Lo-fi keys are dusty and dull: the filter closes over the highs and no crush or noise
    // puts them back, unless bright words ask for them.
    if (spec.soundType == SoundType::keys && !promptAsksForBrightness (spec) &&
        (promptContainsAnyOf (spec, {"lofi", "lo-fi", "dusty", "tape"}) || promptContainsPhrase (spec, "lo fi")))
    {
        slot.lowPassAt ({1800.0f, 2200.0f, 1600.0f, 2000.0f});
        slot.atMost ("FILTER1_ENV_AMOUNT", {1500.0f, 1800.0f, 1200.0f, 1600.0f});
        slot.atMost ("FILTER2_ENV_AMOUNT", {1500.0f, 1800.0f, 1200.0f, 1600.0f});
        slot.atMost ("NOISE_LEVEL", {0.03f, 0.04f, 0.02f, 0.03f});
    }

    // A deep, sub or sine bass is its fundamental and the octave under it: the filter closes low
    // and nothing adds harmonics above it.
    if (spec.soundType == SoundType::bass &&
        promptAsksForAnyOf (spec, {"deep", "sub", "subby", "subbass", "sub-bass", "lowend", "rumbling", "rumble",
                                   "sine", "sines", "sinewave"}))
    {
        slot.lowPassAt ({440.0f, 560.0f, 360.0f, 500.0f});
        slot.atMost ("FILTER1_ENV_AMOUNT", {300.0f, 420.0f, 200.0f, 360.0f});
        slot.atMost ("FILTER1_RESONANCE", {0.1f, 0.14f, 0.08f, 0.12f});
        slot.atMost ("FILTER1_DRIVE", {0.04f, 0.06f, 0.03f, 0.05f});
        slot.atMost ("DIST_MIX", {0.04f, 0.06f, 0.03f, 0.05f});
        slot.atMost ("DIST_DRIVE", {3.0f, 4.0f, 2.0f, 3.0f});
        slot.atMost ("OSC1_WARP_AMOUNT", {0.05f, 0.08f, 0.04f, 0.06f});
        slot.atMost ("OSC2_WARP_AMOUNT", {0.05f, 0.08f, 0.04f, 0.06f});
        slot.atMost ("FM_DEPTH_A_B", {0.1f, 0.15f, 0.05f, 0.12f});
        slot.atMost ("NOISE_LEVEL", {0.02f, 0.03f, 0.01f, 0.02f});
        slot.atLeast ("SUB_LEVEL", {0.6f, 0.5f, 0.7f, 0.55f});
    }

    // A drone is the held note: it has come in within about a second, unless the words time
    // its attack. A dark, ominous or horror drone is a low rumble under the scene: the filter
    // closes low, opens little with its envelope, and no noise or drive adds the highs back.
    const bool drone =
        spec.soundType == SoundType::drone || promptAsksForAnyOf (spec, {"drone", "drones", "droning", "droney"});
    if (drone && !promptTimesAttack (spec))
        slot.atMost ("ATTACK", {1.1f, 1.0f, 1.2f, 1.1f});
    // Any other dark sound (a dark moody pad, gloomy strings, a dark pluck) keeps that
    // direction on every candidate too, whatever second filter or drive its slot adds: its
    // low-passes close a little higher than a drone's. A bass has its own dark filter above,
    // a wobble its own low one below.
    const bool dark = !promptAsksForBrightness (spec) &&
                      promptAsksForAnyOf (spec, {"dark", "darker", "darkest", "ominous", "horror", "sinister", "eerie",
                                                 "menacing", "creepy", "haunted", "haunting", "scary", "dread",
                                                 "brooding", "gloomy", "spooky", "evil", "doom", "murky", "shadowy"});
    if (dark && (drone || (spec.soundType != SoundType::bass && !promptAsksForWobble (spec))))
    {
        if (drone)
            slot.lowPassAt ({1000.0f, 1200.0f, 850.0f, 1100.0f});
        else
            slot.lowPassAt ({1700.0f, 1900.0f, 1500.0f, 1800.0f});
        const SlotBoundWriter::SlotValues envelope = drone ? SlotBoundWriter::SlotValues{600.0f, 800.0f, 500.0f, 700.0f}
                                                           : SlotBoundWriter::SlotValues{800.0f, 1000.0f, 600.0f, 900.0f};
        slot.atMost ("FILTER1_ENV_AMOUNT", envelope);
        slot.atMost ("FILTER2_ENV_AMOUNT", envelope);
        slot.atMost ("NOISE_LEVEL", {0.04f, 0.05f, 0.03f, 0.04f});
        slot.atMost ("DIST_MIX", {0.1f, 0.12f, 0.08f, 0.1f});
    }

    // Bright words open the low-passes the sound goes through: the second filter of the plan,
    // a companion closing with its envelope, would take the highs the first lets through. The
    // low-passes are the ladder, LP12, SEM and varislope types (0, 1, 11, 12).
    if (promptAsksForBrightness (spec))
        for (const auto* filter : {"FILTER1", "FILTER2"})
            if (const auto type = (int)std::lround (slot.read (juce::String (filter) + "_TYPE").value_or (0.0f));
                type == 0 || type == 1 || type == 11 || type == 12)
            {
                slot.atLeast (juce::String (filter) + "_CUTOFF", {9000.0f, 10000.0f, 8000.0f, 9500.0f});
                slot.atLeast (juce::String (filter) + "_ENV_AMOUNT", {0.0f, 0.0f, 0.0f, 0.0f});
            }

    // A riser rises: its level climbs all through the held note, whatever the envelope of the
    // archetype that named it. An effect named by a sweep, a build-up or a whoosh rises too,
    // unless the words send it down.
    const bool fxRises = spec.soundType == SoundType::fx &&
                         (promptAsksForAnyOf (spec, {"sweep", "sweeps", "sweeping", "rising", "rise", "rises", "riser",
                                                     "buildup", "build-up", "uplifter", "whoosh", "swoosh"}) ||
                          promptContainsPhrase (spec, "build up")) &&
                         !promptContainsAnyOf (spec, {"down", "downlifter", "downsweep", "falling", "fall"});
    if ((spec.soundType == SoundType::riser || fxRises) && !promptTimesAttack (spec))
    {
        slot.atLeast ("ATTACK", {1.8f, 1.4f, 2.4f, 2.0f});
        // It ends at its loudest, a stack of detuned voices and noise whose peaks stand far over
        // its level: held at 0.9 and more, the one that rises soonest peaked at -2.9 dBFS.
        slot.set ("SUSTAIN", slot.of ({0.78f, 0.78f, 0.82f, 0.8f}));
    }

    // A wobble is heard where its LFO sweeps a filter that starts low: over a bright cutoff
    // the sweep passes harmonics the bass hardly has, and a distortion after the filter fills
    // in what the sweep takes out.
    if (promptAsksForWobble (spec))
    {
        slot.lowPassAt ({700.0f, 900.0f, 600.0f, 1100.0f});
        slot.atLeast ("FILTER1_RESONANCE", {0.3f, 0.26f, 0.36f, 0.28f});
        slot.atMost ("DIST_MIX", {0.1f, 0.12f, 0.08f, 0.1f});
    }

    // An arpeggio asked for beside another kind of sound ("plucky arp", "an arpeggiated
    // pluck"): the arpeggiator plays it, as it plays an arpeggio named alone, at sixteenths up
    // through an octave or two with a short gate.
    if (spec.soundType != SoundType::arp &&
        promptAsksForAnyOf (spec, {"arp", "arps", "arpeggio", "arpeggios", "arpeggiated", "arpeggiator", "arpeggiate"}))
    {
        slot.set ("ARP_ON", 1.0f);
        slot.set ("ARP_MODE", 0.0f);
        slot.set ("ARP_RATE_SYNC", 12.0f);
        slot.set ("ARP_OCTAVES", slot.of ({2.0f, 1.0f, 2.0f, 2.0f}));
        slot.atMost ("ARP_GATE", {0.5f, 0.45f, 0.55f, 0.4f});
    }

    slot.addReportLine ("Sound words heard on every candidate");
}
} // namespace orlune::intent
