// The words that name what a new sound is, heard on every candidate whatever its variation axis
// and body stage: a plucked envelope, the low body of a deep or sub bass, the low filter a
// wobble sweeps. The axis still
// varies how (each slot has its own values); values already beyond them stay.

#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"

#include <algorithm>
#include <array>

namespace orlune::intent
{
namespace
{
using SlotValues = std::array<float, 4>;

bool asksFor (const OrluneIntentSpec& spec, std::initializer_list<const char*> words)
{
    for (const auto* word : words)
        if (promptContainsWhole (spec, word) && !promptReduces (spec, word))
            return true;
    return false;
}
} // namespace

void OrlunePatchCompiler::applySoundWords (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                           const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                           OrluneCompileReport& report) const
{
    const auto slot = (size_t)(((recipe.candidateIndex % 4) + 4) % 4);
    juce::StringArray moved;
    const auto limit = [&] (const char* id, const SlotValues& values, bool ceiling)
    {
        const auto row = catalog.find (id);
        const auto current = readParam (state, id);
        const float value = values[slot];
        if (!row || (current && (ceiling ? *current <= value : *current >= value)))
            return;
        if (setApprovedParamNative (state, *row, value, report))
            moved.add (juce::String (id) + (ceiling ? " at most " : " at least ") + juce::String (value, 3));
    };
    const auto atMost = [&] (const char* id, const SlotValues& values) { limit (id, values, true); };
    const auto atLeast = [&] (const char* id, const SlotValues& values) { limit (id, values, false); };
    // The sound passes low-passes only, closed at most at `cutoffs`: a state-variable, band or
    // peak type at the same cutoff lets the harmonics through (filter 2 matters only in
    // parallel, where it is heard on its own).
    const auto lowPassAt = [&] (const SlotValues& cutoffs)
    {
        const auto lowPass = [&] (const char* id)
        {
            if (const auto type = readParam (state, id); type && *type > 1.5f && *type < 11.5f)
                if (const auto row = catalog.find (id); row && setApprovedParamNative (state, *row, 0.0f, report))
                    moved.add (juce::String (id) + " low-pass");
        };
        lowPass ("FILTER1_TYPE");
        if (readParam (state, "FILTER_ROUTING").value_or (0.0f) >= 0.5f)
            lowPass ("FILTER2_TYPE");
        atMost ("FILTER1_CUTOFF", cutoffs);
        atMost ("FILTER2_CUTOFF", cutoffs);
    };

    // A pluck speaks at once and falls to a low level while held.
    if (asksFor (spec, {"pluck", "plucky", "plucked", "plucking", "pizzicato", "pizz", "percussive", "staccato",
                        "stabby", "blip", "blippy"}))
    {
        atMost ("ATTACK", {0.004f, 0.002f, 0.006f, 0.003f});
        atMost ("DECAY", {0.24f, 0.16f, 0.32f, 0.2f});
        atMost ("SUSTAIN", {0.1f, 0.05f, 0.14f, 0.08f});
    }

    // A deep or sub bass is its fundamental and the octave under it: the filter closes low and
    // nothing adds harmonics above it.
    if (spec.soundType == SoundType::bass &&
        asksFor (spec, {"deep", "sub", "subby", "subbass", "sub-bass", "lowend", "rumbling", "rumble"}))
    {
        lowPassAt ({440.0f, 560.0f, 360.0f, 500.0f});
        atMost ("FILTER1_ENV_AMOUNT", {300.0f, 420.0f, 200.0f, 360.0f});
        atMost ("FILTER1_RESONANCE", {0.1f, 0.14f, 0.08f, 0.12f});
        atMost ("FILTER1_DRIVE", {0.04f, 0.06f, 0.03f, 0.05f});
        atMost ("DIST_MIX", {0.04f, 0.06f, 0.03f, 0.05f});
        atMost ("DIST_DRIVE", {3.0f, 4.0f, 2.0f, 3.0f});
        atMost ("OSC1_WARP_AMOUNT", {0.05f, 0.08f, 0.04f, 0.06f});
        atMost ("OSC2_WARP_AMOUNT", {0.05f, 0.08f, 0.04f, 0.06f});
        atMost ("FM_DEPTH_A_B", {0.1f, 0.15f, 0.05f, 0.12f});
        atMost ("NOISE_LEVEL", {0.02f, 0.03f, 0.01f, 0.02f});
        atLeast ("SUB_LEVEL", {0.6f, 0.5f, 0.7f, 0.55f});
    }

    // A wobble is heard where its LFO sweeps a filter that starts low: over a bright cutoff
    // the sweep passes harmonics the bass hardly has, and a distortion after the filter fills
    // in what the sweep takes out.
    if (promptAsksForWobble (spec))
    {
        lowPassAt ({700.0f, 900.0f, 600.0f, 1100.0f});
        atLeast ("FILTER1_RESONANCE", {0.3f, 0.26f, 0.36f, 0.28f});
        atMost ("DIST_MIX", {0.1f, 0.12f, 0.08f, 0.1f});
    }

    if (!moved.isEmpty())
        report.appliedActions.add ("Sound words heard on every candidate: " + moved.joinIntoString (", ") + ".");
}
} // namespace orlune::intent
