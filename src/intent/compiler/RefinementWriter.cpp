/*
 * Carries out the parameter moves that refinement rules ask for on one candidate sound. A request
 * reads the current value from the state, works out a new one, usually weighted by the lane's
 * strength, and hands it to one private write that drops controls with no audible effect before
 * passing the rest to the guarded writer. Modulation routes take the same path, as three writes
 * per slot. The report is shared both ways: action lines are added here, while its parameter
 * change lines are read back to learn what this compile has already moved. Order therefore
 * matters: an effect's mix or a unison's voice count has to be raised before the controls that
 * depend on it.
 */
#include "intent/compiler/RefinementWriter.h"

#include "core/OrluneModRouting.h"
#include "intent/IntentParameterCatalog.h"
#include "intent/compiler/GuardedParamWriter.h"
#include "intent/compiler/ModRouteSlots.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PerformanceRouteEvaluation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace orlune::intent
{
namespace
{
// Tolerance under which two values count as equal, so that float rounding does not pass for a
// change of depth, destination, pan or target.
constexpr float kSameValue = 0.000001f;
// An effect mixed in at this or less plays nothing heard.
constexpr float kSilentMix = 0.0005f;

// One row of the support table: the parameter takes the primary value, or the alternate when it
// already sits at the primary or is missing. With FILTER1_DRIVE at 0.18 the row writes 0.08; from
// 0.3 it writes 0.18.
struct SupportParam
{
    const char* id;
    float primary;
    float alternate;
};

// The supporting change of a group that changed nothing, by (salt + lane + pass) mod 6.
constexpr std::array<SupportParam, 6> kSupportParams{{
    {"FILTER1_RESONANCE", 0.31f, 0.23f},
    {"FILTER1_ENV_AMOUNT", 1450.0f, 780.0f},
    {"OSC1_MUTATE_AMOUNT", 0.18f, 0.08f},
    {"OSC1_WT_POSITION", 0.58f, 0.34f},
    {"FILTER1_DRIVE", 0.18f, 0.08f},
    {"DECAY", 0.42f, 0.27f},
}};
// The category of a route's source (1 LFO, 2 envelope ...), or -1 for a source no row names.
int routeSourceCategory (float source)
{
    // Rounding NaN or infinity to an integer gives no defined result, so such a source is turned
    // away before the lookup. The clamp below likewise keeps the cast within int range.
    if (!std::isfinite (source))
        return -1;
    const auto* entry = OrluneModRouting::findSource ((int)std::lround (std::clamp (source, -1.0f, 1000.0f)));
    return entry == nullptr ? -1 : entry->category;
}
} // namespace

// Candidate 5 gives lane 1, pass 1 and strength 1.08 × 0.82 = 0.8856; candidate 15 gives lane 3,
// pass 3 and 1.24 × 1.18 = 1.4632.
RefinementLane RefinementLane::forCandidate (std::int32_t candidateIndex)
{
    static constexpr std::array<float, 4> kLaneFactors{1.0f, 0.82f, 0.62f, 1.18f};
    RefinementLane info;
    // The remainder of a negative index is zero or negative in C++, so the floor puts such a
    // candidate in lane 0; the quotient below is floored to pass 0 in the same way.
    info.lane = std::max (0, (int)(candidateIndex % 4));
    info.pass = std::max (0, (int)(candidateIndex / 4));
    // The pass number itself keeps growing, but its share of the strength stops at pass 3, a
    // factor of 1.24.
    info.strength =
        std::clamp ((1.0f + 0.08f * (float)std::min (info.pass, 3)) * kLaneFactors[(size_t)info.lane], 0.45f, 1.65f);
    return info;
}

// Compiler, writer, state and report are held by reference and must outlive this object; the lane
// is copied and stays fixed.
RefinementWriter::RefinementWriter (const OrlunePatchCompiler& compilerToUse, GuardedParamWriter& gatedWriter,
                                    juce::ValueTree& stateToWrite, OrluneCompileReport& reportToFill,
                                    RefinementLane lane)
    : compiler (compilerToUse)
    , writer (gatedWriter)
    , state (stateToWrite)
    , report (reportToFill)
    , laneInfo (lane)
{
}

std::optional<float> RefinementWriter::currentValue (const juce::String& id) const
{
    return compiler.readParam (state, id);
}

bool RefinementWriter::soundPlaysModule (const juce::String& type) const
{
    // Index 0 is a valid instance, so the test is for a non-negative result.
    return velmiraperf::playedInstanceIndex (state, velmiraperf::fxInstancesFromState (state), type) >= 0;
}

// The result tells route writers whether this part of the route went through; callers that write a
// single value ignore it.
bool RefinementWriter::write (const juce::String& id, float value)
{
    if (changesNothingHeard (id))
    {
        report.skippedActions.add ("Left " + id + " as it is: it changes nothing heard on this sound.");
        return false;
    }
    return writer.writeRefinementParam (id, value);
}

// With REVERB_MIX at 0, another REVERB_ control is held back while REVERB_MIX itself passes, since
// it is what can make the effect audible. A missing mix counts as 0. Once this compile has changed
// the mix, even down to 0, the effect's other controls pass too.
bool RefinementWriter::movesSilentEffect (const juce::String& id) const
{
    static constexpr std::array<std::pair<const char*, const char*>, 5> kEffects{{{"CHORUS_", "CHORUS_MIX"},
                                                                                 {"PHASER_", "PHASER_MIX"},
                                                                                 {"DELAY_", "DELAY_MIX"},
                                                                                 {"REVERB_", "REVERB_MIX"},
                                                                                 {"DIST_", "DIST_MIX"}}};
    for (const auto& [prefix, mix] : kEffects)
        if (id.startsWith (prefix))
            return id != mix && currentValue (mix).value_or (0.0f) <= kSilentMix && !paramAlreadyChanged (mix);
    return false;
}

// A missing voice count is taken as one voice, and the 1.5 threshold splits one from two on a
// float. The voice count itself is exempt, so raising it first opens the spread, detune and blend
// to later writes.
bool RefinementWriter::changesNothingHeard (const juce::String& id) const
{
    // The spread, detune and blend of a unison of one voice.
    for (const auto* osc : {"OSC1_UNISON_", "OSC2_UNISON_"})
        if (id.startsWith (osc) && !id.endsWith ("_VOICES"))
            return currentValue (juce::String (osc) + "VOICES").value_or (1.0f) < 1.5f;
    return movesSilentEffect (id);
}

void RefinementWriter::setParam (const juce::String& id, float value)
{
    write (id, value);
}

void RefinementWriter::nudgeParam (const juce::String& id, float delta)
{
    // A delta of 0.2 adds 0.164 in lane 1 of pass 0, where the strength is 0.82.
    if (const auto current = currentValue (id))
        write (id, *current + delta * laneInfo.strength);
}

void RefinementWriter::scaleParam (const juce::String& id, float k)
{
    // The floor stops a strong lane from flipping the sign: k = −1 at strength 1.18 would give
    // −0.18 and gives 0 instead. A value of 0 stays 0 whatever k is, so scaling cannot start a
    // control from nothing.
    if (const auto current = currentValue (id))
        write (id, std::max (0.0f, 1.0f + k * laneInfo.strength) * *current);
}

void RefinementWriter::scaleDownParam (const juce::String& id, float amount)
{
    scaleParam (id, -amount);
}

// Walks the approved parameters and picks out the depth rows, so a slot whose depth is not
// approved is never touched. The rule decides per route: an empty result leaves the route alone, a
// number becomes its new depth.
void RefinementWriter::rewriteRouteDepths (const RouteDepthRule& newDepth, const juce::String& label,
                                           const juce::String& why)
{
    for (const auto& row : writer.approvedParameters().rows())
    {
        if (!row.id.startsWith ("MOD") || !row.id.endsWith ("_DEPTH"))
            continue;
        // Parsing stops at the first character that is no digit, so "MOD3_DEPTH" gives 3.
        const auto slot = row.id.substring (3).getIntValue();
        const auto source = currentValue (routeParamId (slot, "SRC"));
        const auto destination = currentValue (routeParamId (slot, "DST"));
        const auto depth = currentValue (row.id);
        if (!source.has_value() || !destination.has_value() || !depth.has_value())
            continue;
        if (const auto written = newDepth (*source, *destination, *depth))
            rewriteRoute (slot, *destination, *written, label, why);
    }
}

void RefinementWriter::rewriteRoute (int slot, float destination, float depth, const juce::String& label,
                                     const juce::String& why)
{
    const auto source = currentValue (routeParamId (slot, "SRC"));
    const auto currentDestination = currentValue (routeParamId (slot, "DST"));
    const auto current = currentValue (routeParamId (slot, "DEPTH"));
    // When both values already match, it returns before writing, which also keeps a line about an
    // unchanged route out of the report.
    if (!source.has_value() || !currentDestination.has_value() || !current.has_value() ||
        (std::abs (depth - *current) <= kSameValue && std::abs (destination - *currentDestination) <= kSameValue))
        return;

    // The route keeps its source; rewriting it with the destination and depth makes the three
    // one route action, as every route write must be.
    const bool sourceWritten = write (routeParamId (slot, "SRC"), *source);
    const bool destinationWritten = write (routeParamId (slot, "DST"), destination);
    const bool depthWritten = write (routeParamId (slot, "DEPTH"), depth);
    if (sourceWritten && destinationWritten && depthWritten)
        report.appliedActions.add ("Applied complete Velmira mod route " + label + " in MOD" + juce::String (slot) +
                                   " (" + why + ").");
}

void RefinementWriter::scaleLfoRouteDepths (float k, const juce::String& label, float most)
{
    constexpr int kLfoCategory = 1;
    // With k = −0.4 in lane 2 of pass 0 the factor is 1 − 0.4 × 0.62 = 0.752, and a depth of 0.5
    // becomes 0.376. With `most` at its default of 1 a positive k leaves depths as they are; a
    // caller that wants deeper LFO motion has to pass a higher limit.
    const auto factor = std::min (most, std::max (0.0f, 1.0f + k * laneInfo.strength));
    rewriteRouteDepths (
        [factor] (float source, float destination, float depth) -> std::optional<float>
        {
            // A destination below 0.5 in magnitude means none is set, so there is no motion to
            // scale.
            if (std::abs (destination) < 0.5f || routeSourceCategory (source) != kLfoCategory)
                return std::nullopt;
            return depth * factor;
        },
        label, "R2-c Transform LFO route depth scaled");
}

// Unlike the LFO form this has no upper limit, so a positive k deepens the routes by the full
// factor.
void RefinementWriter::scaleEnvelopeBrightnessRouteDepths (float k, const juce::String& label)
{
    constexpr int kEnvelopeCategory = 2;
    // Filter 1's cutoff, the FM amount and the four FM paths.
    static constexpr std::array<int, 6> kBrightening{8, 7, 124, 125, 126, 127};
    const auto factor = std::max (0.0f, 1.0f + k * laneInfo.strength);
    rewriteRouteDepths (
        [factor] (float source, float destination, float depth) -> std::optional<float>
        {
            const auto target = (int)std::lround (destination);
            // Only positive depths qualify: a zero or negative one does not push its destination
            // upwards, and shrinking a negative one would brighten the sound instead.
            if (depth <= 0.0f || routeSourceCategory (source) != kEnvelopeCategory ||
                std::find (kBrightening.begin(), kBrightening.end(), target) == kBrightening.end())
                return std::nullopt;
            return depth * factor;
        },
        label, "envelope brightening route depth scaled");
}

void RefinementWriter::centreImage (const juce::String& label, float keep)
{
    // The product is the distance the pan would travel; a pan already at the centre is not
    // written.
    if (const auto pan = currentValue ("PAN"); pan.has_value() && std::abs (*pan * (1.0f - keep)) > kSameValue)
        write ("PAN", *pan * keep);
    rewriteRouteDepths ([keep] (float, float destination, float depth) -> std::optional<float>
                        {
                            // The source is ignored, because any modulator on such a destination
                            // moves the image. A route brought to depth 0 keeps its source and
                            // destination rather than being cleared.
                            if (!routeMovesTheImage ((int)std::lround (destination)))
                                return std::nullopt;
                            return depth * keep;
                        },
                        label, keep > 0.0f ? "image drawn in" : "image centred");
}

void RefinementWriter::raiseParamTo (const juce::String& id, float floor)
{
    // A value already above the floor is written back as it stands, so the write is attempted
    // either way.
    write (id, std::max (floor, currentValue (id).value_or (0.0f)));
}

void RefinementWriter::capParamAt (const juce::String& id, float ceiling)
{
    write (id, std::min (ceiling, currentValue (id).value_or (ceiling)));
}

void RefinementWriter::clearParam (const juce::String& id)
{
    // A negative value is kept: 0.4 goes to 0, while −0.3 stays −0.3.
    write (id, std::min (0.0f, currentValue (id).value_or (0.0f)));
}

float RefinementWriter::distinctValue (const juce::String& id, float target, float alternate) const
{
    const auto current = currentValue (id);
    return !current.has_value() || std::abs (*current - target) <= kSameValue ? alternate : target;
}

void RefinementWriter::writeDistinctParam (const juce::String& id, float target, float alternate)
{
    write (id, distinctValue (id, target, alternate));
}

bool RefinementWriter::paramAlreadyChanged (const juce::String& id) const
{
    // The colon ends the match at the full id, so an id that is merely the beginning of a longer
    // one does not match that one's line.
    const auto key = id + ":";
    for (const auto& line : report.parameterChanges)
        if (line.startsWith (key))
            return true;
    return false;
}

// Taken before a group of rules runs, this count is the `mark` that writeSaturationSupport later
// compares against.
int RefinementWriter::changeCount() const
{
    return report.parameterChanges.size();
}

void RefinementWriter::addAppliedAction (const juce::String& line)
{
    report.appliedActions.add (line);
}

void RefinementWriter::addSkippedAction (const juce::String& line)
{
    report.skippedActions.add (line);
}

void RefinementWriter::writeSaturationSupport (int mark, const juce::String& label, int salt)
{
    if (changeCount() > mark)
        return;
    // Salt 4 in lane 3 of pass 1 sums to 8 and picks row 2, OSC1_MUTATE_AMOUNT. The sum indexes
    // the table, so it must not be negative.
    const auto& support = kSupportParams[(size_t)((salt + laneInfo.lane + laneInfo.pass) % 6)];
    writeDistinctParam (support.id, support.primary, support.alternate);
    // Counted again because the support write can itself be refused; the line is added only when a
    // change was recorded.
    if (changeCount() > mark)
        report.appliedActions.add ("R2-d saturation-aware Transform support write for " + label + ".");
}

juce::String RefinementWriter::routeParamId (int slot, const juce::String& suffix)
{
    // The leading :: selects the free function; the bare name would find this member and recurse
    // without end.
    return ::orlune::intent::routeParamId (slot, suffix);
}

bool RefinementWriter::isModSlotEmpty (int slot) const
{
    return ::orlune::intent::isModSlotEmpty (compiler, state, slot);
}

void RefinementWriter::applyTransformModRoute (int preferredSlot, int source, int destination, float depth,
                                               const juce::String& label)
{
    // Slot 0 stands for "none found yet", as real slots start at 1. If the preferred slot is
    // taken, the search runs upwards from 1 and stops at the first free one.
    int slot = isModSlotEmpty (preferredSlot) ? preferredSlot : 0;
    for (int candidate = 1; slot == 0 && candidate <= 8; ++candidate)
        if (isModSlotEmpty (candidate))
            slot = candidate;
    // Leaving here, before the first write, means a full set of slots keeps its routes untouched.
    if (slot == 0)
    {
        report.skippedActions.add ("transformModRouteSkippedNoEmptyP0Slot: " + label);
        return;
    }

    // All three are written even when one fails; only a complete route is reported as applied.
    const bool sourceWritten = write (routeParamId (slot, "SRC"), (float)source);
    const bool destinationWritten = write (routeParamId (slot, "DST"), (float)destination);
    // The limit applies after the strength: a depth of 0.65 at strength 1.18 comes to 0.767 and is
    // written as 0.7.
    const bool depthWritten = write (routeParamId (slot, "DEPTH"), std::clamp (depth * laneInfo.strength, -0.7f, 0.7f));
    if (sourceWritten && destinationWritten && depthWritten)
        report.appliedActions.add ("Applied complete Velmira mod route " + label + " in MOD" + juce::String (slot) +
                                   " (R2-c Transform P0 MOD1-8).");
}
} // namespace orlune::intent
