// The instruments a prompt names by their words (SoundClassWords.h), voiced on every candidate
// of a new sound over whatever body the lexicon's type, the recipes and the variation axis gave
// it. An organ speaks at once, holds its level while the key is down, stops when it is let go
// and is not bright; an electric piano is struck, rings down while held and is warm; a soft wind
// breathes in over some tens of milliseconds and then holds; a chip lead is an unfiltered
// square that starts and stops at once. Time words of the prompt ("a slow attack", "a long
// release") keep the stage they name, pluck words ("staccato organ") the low sustain of a
// pluck ("percussive" an organ's accent over its held body), and bright words an organ's or an
// electric piano's highs. Each slot has its own values; values already beyond them stay.

#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/compiler/SlotBoundWriter.h"
#include "intent/compiler/SoundClassWords.h"

namespace orlune::intent
{
namespace
{
// What the prompt's own envelope words set: the attack or release time, or a pluck (which
// keeps its low sustain).
struct PromptTimes
{
    bool attack = false;
    bool release = false;
    bool plucked = false;
};

// An organ's percussion is an accent struck over a body that keeps sounding while the key is
// down ("percussive organ", "organ with percussion"); pluck words ("staccato organ", "plucky
// organ") still ask for a pluck's low sustain.
bool asksForOrganPercussion (const OrluneIntentSpec& spec)
{
    return promptAsksForAnyOf (spec, {"percussive", "percussion", "perc"}) &&
           !promptAsksForAnyOf (spec, {"pluck", "plucky", "pluckier", "plucked", "plucking", "pizzicato", "pizz",
                                       "staccato", "stab", "stabs", "stabby", "blip", "blippy", "short"});
}

void voiceOrgan (SlotBoundWriter& slot, const OrluneIntentSpec& spec, PromptTimes timed)
{
    if (!timed.attack)
        slot.atMost ("ATTACK", {0.003f, 0.002f, 0.004f, 0.003f});
    if (!timed.plucked)
        slot.atLeast ("SUSTAIN", {0.92f, 0.9f, 0.95f, 0.93f});
    else if (asksForOrganPercussion (spec))
        slot.atLeast ("SUSTAIN", {0.72f, 0.68f, 0.76f, 0.7f});
    if (!timed.release)
        slot.atMost ("RELEASE", {0.08f, 0.1f, 0.06f, 0.09f});
    if (!promptAsksForBrightness (spec))
    {
        slot.lowPassAt ({2400.0f, 3000.0f, 2000.0f, 2700.0f});
        slot.atMost ("FILTER1_ENV_AMOUNT", {200.0f, 300.0f, 150.0f, 250.0f});
        slot.atMost ("FILTER2_ENV_AMOUNT", {200.0f, 300.0f, 150.0f, 250.0f});
        slot.atMost ("FILTER1_RESONANCE", {0.12f, 0.15f, 0.1f, 0.12f});
    }
    if (!promptNamesDistortion (spec))
        slot.atMost ("DIST_MIX", {0.06f, 0.08f, 0.05f, 0.07f});
    if (!promptContainsAnyOf (spec, {"delay", "echo", "echoes"}))
        slot.atMost ("DELAY_MIX", {0.04f, 0.05f, 0.03f, 0.04f});
    slot.atMost ("NOISE_LEVEL", {0.01f, 0.01f, 0.01f, 0.01f});
}

void voiceElectricPiano (SlotBoundWriter& slot, const OrluneIntentSpec& spec, PromptTimes timed)
{
    if (!timed.attack)
        slot.atMost ("ATTACK", {0.004f, 0.003f, 0.005f, 0.004f});
    slot.atLeast ("DECAY", {1.0f, 0.85f, 1.2f, 1.1f});
    slot.atMost ("SUSTAIN", {0.25f, 0.3f, 0.2f, 0.28f});
    if (!timed.release)
        slot.atMost ("RELEASE", {0.45f, 0.5f, 0.4f, 0.45f});
    if (!promptAsksForBrightness (spec))
    {
        slot.lowPassAt ({1800.0f, 2200.0f, 1500.0f, 2000.0f});
        slot.atMost ("FILTER1_ENV_AMOUNT", {1200.0f, 1600.0f, 900.0f, 1400.0f});
        slot.atMost ("FILTER2_ENV_AMOUNT", {1200.0f, 1600.0f, 900.0f, 1400.0f});
        slot.atMost ("FILTER1_RESONANCE", {0.2f, 0.2f, 0.15f, 0.2f});
    }
    if (!promptNamesDistortion (spec))
        slot.atMost ("DIST_MIX", {0.06f, 0.08f, 0.05f, 0.06f});
}

void voiceSoftWind (SlotBoundWriter& slot, const OrluneIntentSpec& spec, PromptTimes timed)
{
    if (!timed.attack)
    {
        slot.atLeast ("ATTACK", {0.06f, 0.05f, 0.09f, 0.07f});
        slot.atMost ("ATTACK", {0.12f, 0.1f, 0.15f, 0.12f});
    }
    if (!timed.plucked)
    {
        slot.atLeast ("DECAY", {0.3f, 0.3f, 0.4f, 0.35f});
        slot.atLeast ("SUSTAIN", {0.88f, 0.85f, 0.92f, 0.9f});
    }
    if (!timed.release)
    {
        slot.atLeast ("RELEASE", {0.15f, 0.12f, 0.2f, 0.18f});
        slot.atMost ("RELEASE", {0.35f, 0.3f, 0.4f, 0.35f});
    }
    slot.lowPassAt ({3000.0f, 3600.0f, 2600.0f, 3300.0f});
    slot.atMost ("FILTER1_ENV_AMOUNT", {300.0f, 400.0f, 200.0f, 300.0f});
    slot.atMost ("FILTER2_ENV_AMOUNT", {300.0f, 400.0f, 200.0f, 300.0f});
    slot.atMost ("FILTER1_RESONANCE", {0.15f, 0.15f, 0.12f, 0.15f});
    slot.atMost ("DIST_MIX", {0.03f, 0.03f, 0.02f, 0.03f});
    slot.atMost ("FM_DEPTH_A_B", {0.1f, 0.1f, 0.05f, 0.1f});
    if (promptContainsAnyOf (spec, {"breathy", "breath", "breathing", "airy", "air"}))
        slot.atLeast ("NOISE_LEVEL", {0.06f, 0.05f, 0.08f, 0.07f});
    else
        slot.atMost ("NOISE_LEVEL", {0.03f, 0.03f, 0.02f, 0.03f});
}

void voiceChipLead (SlotBoundWriter& slot, const OrluneIntentSpec& spec, PromptTimes timed)
{
    // The first table's third frame is a square; the second oscillator plays it too, an octave
    // up on every other slot.
    constexpr float kSquarePosition = 2.0f / 3.0f;
    for (const auto* osc : {"OSC1", "OSC2"})
    {
        slot.set (juce::String (osc) + "_WT_TABLE", 1.0f);
        slot.set (juce::String (osc) + "_WT_POSITION", kSquarePosition);
        slot.atMost (juce::String (osc) + "_WARP_AMOUNT", {0.0f, 0.0f, 0.0f, 0.0f});
        slot.atMost (juce::String (osc) + "_MUTATE_AMOUNT", {0.0f, 0.0f, 0.0f, 0.0f});
    }
    slot.set ("OSC2_SEMITONE", slot.of ({0.0f, 12.0f, 0.0f, 12.0f}));
    slot.atMost ("FM_DEPTH_A_B", {0.0f, 0.0f, 0.0f, 0.0f});
    slot.atMost ("NOISE_LEVEL", {0.0f, 0.0f, 0.0f, 0.0f});
    if (!timed.attack)
        slot.atMost ("ATTACK", {0.002f, 0.001f, 0.002f, 0.001f});
    if (!timed.plucked)
        slot.atLeast ("SUSTAIN", {0.85f, 0.75f, 0.95f, 0.8f});
    if (!timed.release)
        slot.atMost ("RELEASE", {0.06f, 0.1f, 0.05f, 0.08f});
    // Unfiltered: the filters open wide, undriven, and their envelopes rest.
    for (const auto* filter : {"FILTER1", "FILTER2"})
    {
        slot.atLeast (juce::String (filter) + "_CUTOFF", {14000.0f, 12000.0f, 16000.0f, 13000.0f});
        slot.atMost (juce::String (filter) + "_RESONANCE", {0.05f, 0.05f, 0.05f, 0.05f});
        slot.atMost (juce::String (filter) + "_DRIVE", {0.0f, 0.0f, 0.0f, 0.0f});
        slot.set (juce::String (filter) + "_ENV_AMOUNT", 0.0f);
    }
    if (!promptNamesDistortion (spec))
        slot.atMost ("DIST_MIX", {0.05f, 0.05f, 0.05f, 0.05f});
}

const char* nameOf (SoundClass named)
{
    switch (named)
    {
    case SoundClass::organ:
        return "organ";
    case SoundClass::electricPiano:
        return "electric piano";
    case SoundClass::softWind:
        return "soft wind";
    case SoundClass::chipLead:
        return "chip lead";
    case SoundClass::none:
        break;
    }
    return "";
}
} // namespace

void OrlunePatchCompiler::applySoundClassVoicing (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                                  const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                                  OrluneCompileReport& report) const
{
    const auto named = soundClassNamedBy (spec);
    if (named == SoundClass::none)
        return;
    SlotBoundWriter slot (*this, state, catalog, report, recipe.candidateIndex);
    const PromptTimes timed{promptTimesAttack (spec), promptTimesRelease (spec), promptAsksForPluck (spec)};
    switch (named)
    {
    case SoundClass::organ:
        voiceOrgan (slot, spec, timed);
        break;
    case SoundClass::electricPiano:
        voiceElectricPiano (slot, spec, timed);
        break;
    case SoundClass::softWind:
        voiceSoftWind (slot, spec, timed);
        break;
    case SoundClass::chipLead:
        voiceChipLead (slot, spec, timed);
        break;
    case SoundClass::none:
        break;
    }
    slot.addReportLine (juce::String ("Instrument words heard on every candidate (") + nameOf (named) + ")");
}
} // namespace orlune::intent
