#include "intent/IntentSpecFixtures.h"
#include "intent/compiler/CompilerFixtures.h"
#include "intent/compiler/OrlunePatchCompiler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace orlune::intent;
using orlune::test::makeSeedState;
using orlune::test::paramValue;
using orlune::test::setRoute;
using orlune::test::specFor;

// A candidate as the body stages leave it: a second layer 12 cents off the first, four
// detuned voices a side with drift, a chorus half in the mix, a slow LFO 3 on the cutoff, a slow
// LFO 4 on the reverb's width and a fast LFO 1 on the cutoff; no phaser parameter at all.
juce::ValueTree beatingCandidate (float attack, float sustain)
{
    auto state = makeSeedState ({{"AMP_MODE_SWITCH", 0.0},
                                 {"ATTACK", attack},
                                 {"SUSTAIN", sustain},
                                 {"OSC1_FINE", 0.0},
                                 {"OSC2_FINE", 12.0},
                                 {"OSC2_SEMITONE", 12.0},
                                 {"OSC1_UNISON_VOICES", 4.0},
                                 {"OSC2_UNISON_VOICES", 4.0},
                                 {"OSC1_UNISON_DRIFT", 0.05},
                                 {"OSC2_UNISON_DRIFT", 0.05},
                                 {"CHORUS_MIX", 0.28},
                                 {"LFO1_RATE", 4.0},
                                 {"LFO3_RATE", 0.12},
                                 {"LFO4_RATE", 0.07}});
    setRoute (state, 1, 3, 8, 0.18f);   // LFO 3 -> Cutoff 1
    setRoute (state, 2, 4, 131, 0.16f); // LFO 4 -> reverb width
    setRoute (state, 3, 1, 8, 0.2f);    // LFO 1 -> Cutoff 1
    return state;
}

juce::ValueTree steadied (const juce::ValueTree& candidate, const OrluneIntentSpec& spec, int slot = 0)
{
    const OrlunePatchCompiler compiler;
    OrlunePatchRecipe recipe;
    recipe.candidateIndex = slot;
    OrluneCompileReport report;
    auto state = candidate.createCopy();
    compiler.beginCompileContext (state, spec);
    compiler.applySteadyHold (state, recipe, spec, IntentParameterCatalog(), report);
    return state;
}

TEST (SteadyHold, ASoundThatSpeaksAtOnceIsHeardAtItsEnvelopesLevel)
{
    struct Case
    {
        const char* prompt;
        SoundType type;
        float attack, sustain;
        bool layersInTune, slowSweepsRest, oneVoice;
        float sustainAfter, chorusAfter;
    };
    const Case cases[]{
        // A held lead: in tune, one voice, no drift, little chorus, the slow cutoff sweep at rest.
        {"aggressive lead", SoundType::lead, 0.01f, 0.7f, true, true, true, 0.7f, 0.1f},
        {"a warm bass", SoundType::bass, 0.003f, 0.8f, true, true, true, 0.8f, 0.1f},
        // Asked-for beating keeps the layers and the stack, held under a third: its crests
        // would outgrow the attack.
        {"thick detuned lead", SoundType::lead, 0.01f, 0.7f, false, false, false, 0.3f, 0.28f},
        {"reese bass", SoundType::bass, 0.006f, 0.74f, false, false, false, 0.3f, 0.28f},
        // An asked-for stack plays in tune, under an attack 6 dB above; a bass's under a third.
        {"supersaw lead", SoundType::lead, 0.006f, 0.68f, true, true, false, 0.5f, 0.28f},
        {"a wide lead", SoundType::lead, 0.01f, 0.7f, true, true, false, 0.5f, 0.28f},
        {"a fat bass", SoundType::bass, 0.006f, 0.7f, true, true, false, 0.3f, 0.28f},
        // Motion words keep the sweeps.
        {"an evolving lead", SoundType::lead, 0.01f, 0.7f, true, false, true, 0.7f, 0.1f},
        // A pluck falls away from its strike: in tune and without sweeps, its stack kept.
        {"trance pluck", SoundType::pluck, 0.001f, 0.1f, true, true, false, 0.1f, 0.28f},
        // A swelling pad is left as it is.
        {"warm pad", SoundType::pad, 0.6f, 0.8f, false, false, false, 0.8f, 0.28f},
        // An organ holds steady whatever it is called.
        {"a fat wide organ", SoundType::keys, 0.001f, 0.92f, true, true, true, 0.92f, 0.1f},
    };
    for (const auto& c : cases)
    {
        const auto state = steadied (beatingCandidate (c.attack, c.sustain), specFor (c.type, c.prompt));
        EXPECT_EQ (paramValue (state, "OSC2_FINE") == 0.0f, c.layersInTune) << c.prompt;
        EXPECT_EQ (paramValue (state, "OSC2_SEMITONE"), 12.0f) << c.prompt << ": an interval is no beat";
        EXPECT_EQ (paramValue (state, "MOD1_DEPTH") == 0.0f, c.slowSweepsRest) << c.prompt;
        EXPECT_FLOAT_EQ (paramValue (state, "MOD2_DEPTH"), 0.16f) << c.prompt << ": the reverb's width does not swell";
        EXPECT_FLOAT_EQ (paramValue (state, "MOD3_DEPTH"), 0.2f) << c.prompt << ": a fast LFO is no sweep";
        for (const auto* osc : {"OSC1", "OSC2"})
        {
            EXPECT_EQ (paramValue (state, juce::String (osc) + "_UNISON_VOICES"), c.oneVoice ? 1.0f : 4.0f) << c.prompt;
            EXPECT_EQ (paramValue (state, juce::String (osc) + "_UNISON_DRIFT") == 0.0f, c.oneVoice) << c.prompt;
        }
        EXPECT_FLOAT_EQ (paramValue (state, "SUSTAIN"), c.sustainAfter) << c.prompt;
        EXPECT_FLOAT_EQ (paramValue (state, "CHORUS_MIX"), c.chorusAfter) << c.prompt;
        EXPECT_TRUE (std::isnan (paramValue (state, "PHASER_MIX")))
            << c.prompt << ": an absent phaser plays at its default";
    }
}
} // namespace
