// The width words of a new sound, heard on every candidate: "mono" puts everything in the
// middle (no spread unison, chorus, ping-pong or stereo spread of the delay, no reverb width,
// no pan, nothing modulating them); "narrow" keeps a little of each; "wide", "stereo" and
// their comparatives spread stacks of voices across the field and widen the effects. Each
// slot has its own values; values already beyond them stay.

#include "intent/compiler/ModRouteSlots.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/compiler/SlotBoundWriter.h"

#include <cmath>

namespace orlune::intent
{
namespace
{
constexpr int kHyperLayout = 1;
constexpr int kBinauralLayout = 3;
constexpr int kShadowLayout = 5;

enum class Width
{
    unsaid,
    mono,
    narrow,
    wide
};

bool says (const OrluneIntentSpec& spec, std::initializer_list<const char*> words)
{
    for (const auto* word : words)
        if (promptContainsWhole (spec, word) && !promptReduces (spec, word))
            return true;
    return false;
}

Width widthNamedBy (const OrluneIntentSpec& spec)
{
    if (says (spec, {"mono", "monaural"}))
        return Width::mono;
    if (says (spec, {"narrow", "narrower", "narrowed", "centered", "centred"}))
        return Width::narrow;
    // "wide open" is the filter's.
    const bool wideOpen = promptContainsPhrase (spec, "wide open");
    if ((!wideOpen && says (spec, {"wide", "wider", "widest"})) || says (spec, {"stereo", "widened", "spacious"}))
        return Width::wide;
    return Width::unsaid;
}
} // namespace

void OrlunePatchCompiler::applyWidthWords (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                           const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                           OrluneCompileReport& report) const
{
    const auto width = widthNamedBy (spec);
    if (width == Width::unsaid)
        return;
    SlotBoundWriter slot (*this, state, catalog, report, recipe.candidateIndex);
    switch (width)
    {
    case Width::mono:
        for (const auto* id : {"OSC1_UNISON_SPREAD", "OSC2_UNISON_SPREAD", "CHORUS_MIX", "DELAY_PING_PONG",
                               "DELAY_SPREAD", "REVERB_WIDTH"})
            slot.atMost (id, {0.0f, 0.0f, 0.0f, 0.0f});
        if (const auto pan = slot.read ("PAN"); pan && *pan != 0.0f)
            slot.set ("PAN", 0.0f);
        for (int route = 1; route <= 32; ++route)
            if (routeMovesTheImage ((int)std::lround (slot.read (routeParamId (route, "DST")).value_or (0.0f))))
                slot.set (routeParamId (route, "DEPTH"), 0.0f);
        break;
    case Width::narrow:
        slot.atMost ("OSC1_UNISON_SPREAD", {0.2f, 0.25f, 0.15f, 0.2f});
        slot.atMost ("OSC2_UNISON_SPREAD", {0.2f, 0.25f, 0.15f, 0.2f});
        slot.atMost ("CHORUS_MIX", {0.06f, 0.08f, 0.05f, 0.06f});
        slot.atMost ("DELAY_PING_PONG", {0.0f, 0.0f, 0.0f, 0.0f});
        slot.atMost ("DELAY_SPREAD", {0.15f, 0.2f, 0.1f, 0.15f});
        slot.atMost ("REVERB_WIDTH", {0.3f, 0.35f, 0.25f, 0.3f});
        break;
    case Width::wide:
        slot.atLeast ("OSC1_UNISON_VOICES", {5.0f, 4.0f, 7.0f, 6.0f});
        slot.atLeast ("OSC2_UNISON_VOICES", {3.0f, 4.0f, 5.0f, 4.0f});
        for (const juce::String osc : {"OSC1", "OSC2"})
        {
            slot.atLeast (osc + "_UNISON_SPREAD", {0.9f, 0.85f, 1.0f, 0.95f});
            slot.atLeast (osc + "_UNISON_DETUNE", {0.12f, 0.1f, 0.16f, 0.14f});
            // At a blend of 0 the hyper and binaural layouts keep their voices 0.55 and 0.6 of the
            // way to the sides at most, whatever the spread: their blend opens them to the sides.
            auto mode = (int)std::lround (slot.read (osc + "_UNISON_MODE").value_or (0.0f));
            // The shadow layout (of a deep, thick or huge sound) keeps its voices within 0.35 of
            // the way to the sides while its octave voices are quiet (a blend under half): such
            // a stack is laid out as a hyper one, which spreads to the sides and keeps the fall
            // of a stab. Where its octaves are heard they stay, and its blend opens further.
            if (mode == kShadowLayout && slot.read (osc + "_UNISON_BLEND").value_or (0.0f) < 0.5f)
            {
                slot.set (osc + "_UNISON_MODE", (float)kHyperLayout);
                mode = kHyperLayout;
            }
            if (mode == kHyperLayout || mode == kBinauralLayout)
                slot.atLeast (osc + "_UNISON_BLEND", {1.0f, 1.0f, 1.0f, 1.0f});
            else if (mode == kShadowLayout)
                slot.atLeast (osc + "_UNISON_BLEND", {0.85f, 0.8f, 0.9f, 0.85f});
        }
        slot.atLeast ("CHORUS_MIX", {0.3f, 0.25f, 0.4f, 0.35f});
        slot.atLeast ("DELAY_SPREAD", {0.6f, 0.5f, 0.8f, 0.7f});
        slot.atLeast ("REVERB_WIDTH", {0.9f, 0.85f, 1.0f, 0.95f});
        break;
    case Width::unsaid:
        break;
    }
    slot.addReportLine ("Width words heard on every candidate");
}
} // namespace orlune::intent
