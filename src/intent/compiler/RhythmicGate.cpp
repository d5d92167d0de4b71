// A new sound asked to be gated, chopped, stuttering or pulsing is cut in time with the tempo,
// and one asked to pump or be sidechained ducks on every beat: a tempo-synced LFO of its own
// takes the level of everything the voice sums (both oscillators, the sub, the noise and the
// extra operator, each where it sounds) through routes of their own, so no layer the gate
// forgets fills its gaps. A gate is a square: the levels fall to nothing for half of every
// step. A pump is a rising saw: the levels drop at the step and climb back over it, the held
// level's mean unchanged. The voice's level smoothing softens each edge to a few
// milliseconds, so the chop does not click.
//
// The step is the division the words name ("in 16ths", "eighth notes", "dotted eighths",
// "1/4"), else a sixteenth for a gate (an eighth on one slot), a thirty-second for a stutter
// and a quarter for a pump. A gate or pump has a held level to cut: the sustain rises to most
// of the peak and the attack is quick, unless the words time the attack. A room or echo the
// words do not ask for stays low enough not to fill the gaps.

#include "intent/ReverbWords.h"
#include "intent/compiler/ModRouteSlots.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PromptPredicates.h"
#include "intent/compiler/SlotBoundWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orlune::intent
{
namespace
{
using Cut = RhythmicCut;

// The sync-rate choices (BeatSync's order).
constexpr float kHalf = 3.0f, kQuarter = 6.0f, kEighth = 9.0f, kDottedEighth = 10.0f, kEighthTriplet = 11.0f,
                kSixteenth = 12.0f, kDottedSixteenth = 13.0f, kSixteenthTriplet = 14.0f, kThirtySecond = 15.0f;

// LFO shapes and the route sources of LFO1 .. LFO4.
constexpr float kSawShape = 1.0f, kSquareShape = 2.0f;

// How deep a pump ducks: the rising saw moves each level by this share of it either way, so
// at the step the level is 0.2 of its own (14 dB down) and climbs back over the beat.
// A sidechained sound is ducked, not silenced: the note stays heard under the beat.
constexpr float kPumpShare = 0.8f;

// The route slots a new sound's modulation may take, and the route source of the first macro.
constexpr int kLastRouteSlot = 16;
constexpr int kFirstMacroSource = 16;

// The division the words name, or -1.
float namedDivision (const OrluneIntentSpec& spec)
{
    const auto says = [&] (std::initializer_list<const char*> words) { return promptContainsAnyOf (spec, words); };
    const bool triplet = says ({"triplet", "triplets"});
    const bool dotted = says ({"dotted"});
    if (says ({"32nd", "32nds", "thirty second", "thirty seconds", "thirtysecond", "1 32", "demisemiquaver",
               "demisemiquavers"}))
        return kThirtySecond;
    if (says ({"16th", "16ths", "sixteenth", "sixteenths", "1 16", "semiquaver", "semiquavers"}))
        return triplet ? kSixteenthTriplet : dotted ? kDottedSixteenth : kSixteenth;
    if (says ({"8th", "8ths", "eighth", "eighths", "1 8", "quaver", "quavers"}))
        return triplet ? kEighthTriplet : dotted ? kDottedEighth : kEighth;
    if (says ({"quarter", "quarters", "4th", "4ths", "1 4", "crotchet", "crotchets", "every beat", "each beat"}))
        return kQuarter;
    if (says ({"half note", "half notes", "1 2", "minim", "minims"}))
        return kHalf;
    if (triplet)
        return kEighthTriplet;
    return -1.0f;
}

// An LFO (1 .. 4) no route of the candidate plays and not running once as an envelope; 0
// when every one is taken. The second comes first: the first is the wobble's.
int freeLfo (const SlotBoundWriter& slot)
{
    for (const int lfo : {2, 3, 4, 1})
    {
        bool used = slot.read ("LFO" + juce::String (lfo) + "_ENVELOPE").value_or (0.0f) >= 0.5f;
        for (int route = 1; route <= 32 && !used; ++route)
        {
            const auto source = (int)std::lround (slot.read (routeParamId (route, "SRC")).value_or (0.0f));
            used = source == lfo;
        }
        if (!used)
            return lfo;
    }
    return 0;
}

// Everything the voice sums, each with its route destination and the level it plays at: its
// own and what the routes from the macros, at their knobs' places, add to it.
struct Layer
{
    int destination;
    float level;
};

std::vector<Layer> soundingLayers (const SlotBoundWriter& slot)
{
    const auto read = [&] (const juce::String& id, float absent) { return slot.read (id).value_or (absent); };
    const auto macroShare = [&] (int destination)
    {
        float added = 0.0f;
        for (int route = 1; route <= kLastRouteSlot; ++route)
            if (const auto source = (int)std::lround (read (routeParamId (route, "SRC"), 0.0f));
                source >= kFirstMacroSource && source < kFirstMacroSource + 8 &&
                (int)std::lround (read (routeParamId (route, "DST"), 0.0f)) == destination)
                added += read (routeParamId (route, "DEPTH"), 0.0f) *
                         read ("MACRO" + juce::String (source - kFirstMacroSource + 1), 0.0f);
        return added;
    };
    const auto mix = read ("MIX", 0.5f);
    std::vector<Layer> layers;
    const auto add = [&] (int destination, float level, bool sounds)
    {
        if (const auto played = std::clamp (level + macroShare (destination), 0.0f, 1.0f); sounds && played > 0.0f)
            layers.push_back ({destination, played});
    };
    add (21, read ("OSC1_LEVEL", 1.0f), mix < 1.0f);
    add (22, read ("OSC2_LEVEL", 1.0f), mix > 0.0f);
    add (19, read ("SUB_LEVEL", 0.0f), true);
    add (20, read ("NOISE_LEVEL", 0.0f), true);
    add (122, read ("DELTA_LEVEL", 0.0f), true);
    return layers;
}

// The words ask for a room or for echoes, which may then fill the gaps.
bool asksForRoom (const OrluneIntentSpec& spec)
{
    return hasDescriptor (spec, "reverb") || hasDescriptor (spec, "wet") || promptNamesTheReverb (spec) ||
           promptContainsWhole (spec, "ambient");
}
bool asksForEchoes (const OrluneIntentSpec& spec)
{
    return hasDescriptor (spec, "delay") || promptContainsAnyOf (spec, {"delay", "delays", "echo", "echoes", "echoing"});
}
} // namespace

void OrlunePatchCompiler::applyRhythmicGate (juce::ValueTree& state, const OrlunePatchRecipe& recipe,
                                             const OrluneIntentSpec& spec, const IntentParameterCatalog& catalog,
                                             OrluneCompileReport& report) const
{
    const auto cut = rhythmicCutAskedFor (spec);
    if (cut == Cut::none)
        return;

    SlotBoundWriter slot (*this, state, catalog, report, recipe.candidateIndex);
    const int lfo = freeLfo (slot);
    auto layers = soundingLayers (slot);
    std::vector<int> routes;
    for (int route = 1; route <= kLastRouteSlot && routes.size() < layers.size(); ++route)
        if (isModSlotEmpty (*this, state, route))
            routes.push_back (route);
    if (lfo == 0 || layers.empty() || routes.size() < layers.size())
    {
        report.skippedActions.add ("Rhythmic gate words: no free LFO or not enough free route slots for every layer.");
        return;
    }

    const auto named = namedDivision (spec);
    const float division = named >= 0.0f       ? named
                           : cut == Cut::pump    ? kQuarter
                           : cut == Cut::stutter ? slot.of ({kThirtySecond, kThirtySecond, kSixteenth, kThirtySecond})
                                                 : slot.of ({kSixteenth, kEighth, kSixteenth, kSixteenth});
    const auto lfoId = "LFO" + juce::String (lfo) + "_";
    const bool pump = cut == Cut::pump;
    slot.set (lfoId + "SHAPE", pump ? kSawShape : kSquareShape);
    slot.set (lfoId + "SYNC", 1.0f);
    slot.set (lfoId + "RATE_SYNC", division);
    slot.set (lfoId + "BIPOLAR", pump ? 1.0f : 0.0f);
    for (size_t i = 0; i < layers.size(); ++i)
    {
        // A unipolar square at depth -1 takes any level to nothing for half the step; the
        // bipolar saw moves each level by its share either way. A route is written whole.
        const float values[]{(float)lfo, (float)layers[i].destination,
                             pump ? kPumpShare * layers[i].level : -1.0f};
        bool placed = true;
        int field = 0;
        for (const auto* suffix : {"SRC", "DST", "DEPTH"})
        {
            const auto row = catalog.find (routeParamId (routes[i], suffix));
            placed = row && setApprovedParamNative (state, *row, values[field++], report) && placed;
        }
        if (placed)
            report.appliedActions.add ("Applied complete Velmira mod route " + juce::String (pump ? "pump" : "gate") +
                                       " in MOD" + juce::String (routes[i]) + " (rhythmic level).");
    }

    // A held level to cut, reached quickly.
    slot.atLeast ("SUSTAIN", pump ? SlotBoundWriter::SlotValues{0.7f, 0.75f, 0.65f, 0.7f}
                                  : SlotBoundWriter::SlotValues{0.8f, 0.85f, 0.75f, 0.8f});
    if (!promptTimesAttack (spec))
        slot.atMost ("ATTACK", pump ? SlotBoundWriter::SlotValues{0.05f, 0.08f, 0.04f, 0.06f}
                                    : SlotBoundWriter::SlotValues{0.01f, 0.02f, 0.005f, 0.015f});
    if (!asksForRoom (spec))
        slot.atMost ("REVERB_MIX", {0.15f, 0.12f, 0.15f, 0.1f});
    if (!asksForEchoes (spec))
        slot.atMost ("DELAY_MIX", {0.08f, 0.06f, 0.08f, 0.05f});
    slot.addReportLine (pump ? "Pumping words" : "Rhythmic gate words");
}
} // namespace orlune::intent
