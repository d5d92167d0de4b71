/*
 * Takes one requested value for an approved parameter and stores it in the patch state.
 * setApprovedParamNative drives the path: per-id value rules, then the perception guard, then the
 * row's range and rounding, then a comparison with the old value and the write itself. The guard
 * swaps wavetables for ones closer to the prompt and pulls positions, levels and FM depth down
 * when the projected sound is too harsh. Each accepted value is remembered in the shared guard
 * state, so earlier writes change how later ones are judged and the order of calls matters.
 */
#include "intent/WavetableBehaviorAccess.h"
#include "intent/compiler/OrlunePatchCompiler.h"
#include "intent/compiler/PerceptionGuard.h"
#include "intent/perception/WavetableBehaviorLibrary.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orlune::intent
{
namespace
{
constexpr float kUnchangedTolerance = 0.000001f;
// From this harshness tolerance upwards, guardedValue leaves positions, levels and FM depth alone.
constexpr float kGuardOffTolerance = 0.95f;

// Report lines carry every number with exactly six decimals.
juce::String sixDecimals (double value)
{
    return juce::String (value, 6);
}

// The nearest whole number, ties to even; -1 for a value that is not finite.
int roundTiesToEven (float value) noexcept
{
    if (!std::isfinite (value))
        return -1;
    // The clamp keeps the cast defined, because converting a double outside the range of int is
    // undefined behaviour. In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return (int)std::nearbyint (std::clamp ((double)value, -1.0e9, 1.0e9));
}

bool inRange (int value, int lo, int hi) noexcept
{
    return value >= lo && value <= hi;
}

// Which oscillator a pair of ids names: 0 for the first id, 1 for the second, -1 for neither.
int oscillatorOf (const juce::String& id, const char* first, const char* second)
{
    return id == first ? 0 : (id == second ? 1 : -1);
}

// Selectors and counts whose out-of-range requests fall back to a fixed value rather than the
// range's edge.
float applyValueRules (const juce::String& id, float x, float current)
{
    const int r = roundTiesToEven (x);
    // Unison voices and modes do go to the nearest edge: 20 voices become 16, and mode 9 becomes
    // 6.
    if (id == "OSC1_UNISON_VOICES" || id == "OSC2_UNISON_VOICES")
        return (float)std::clamp (r, 1, 16);
    if (id == "OSC1_UNISON_MODE" || id == "OSC2_UNISON_MODE")
        return (float)std::clamp (r, 0, 6);
    if (id == "FILTER1_TYPE" || id == "FILTER2_TYPE")
    {
        if (inRange (r, 0, 12))
            return (float)r;
        // An invalid filter type keeps the type already in place if that one is valid. A request
        // for 14 over a current 5 gives 5; over a current 20 it gives 1.
        const int kept = roundTiesToEven (current);
        return inRange (kept, 0, 12) ? (float)kept : 1.0f;
    }
    if (id == "DIST_ALGO")
        return inRange (r, 0, 6) ? (float)r : 0.0f;
    if (id == "REVERB_ALGORITHM")
        return inRange (r, 0, 3) ? (float)r : 0.0f;
    if (id == "OSC1_WARP_MODE" || id == "OSC2_WARP_MODE")
        return inRange (r, 0, 7) ? (float)r : 0.0f;
    if (id == "OSC1_MUTATE_MODE" || id == "OSC2_MUTATE_MODE")
        return inRange (r, 0, 7) ? (float)r : 2.0f;
    return x;
}

// Moves a level or FM depth towards the value whose projected harshness meets the limit.
float softenTowardsLimit (float v, float projected, float limit, float tolerance, float trust)
{
    // Also keeps a projection of zero, or nearly zero, out of the division below.
    if (limit >= projected || projected <= 0.00001f)
        return v;
    // Scales v by limit over projected, then goes part of the way there. With v 0.8, projected
    // 0.7, limit 0.56, tolerance 0 and trust 0.5, the target is 0.64 and the result 0.72. The
    // inner max keeps the upper bound at or above the lower one, which std::clamp requires.
    const float target = std::clamp (limit * v / projected, 0.0f, std::max (v, 0.0f));
    return v + (target - v) * (1.0f - 0.75f * tolerance) * trust;
}
} // namespace

// The first catalog entry with this slot decides the lookup; the library's own slot lookup serves
// slots that no entry lists. Callers must expect null, which is also the result for an absent or
// empty library.
const ORLUNE::Perception::WavetableBehaviorModel* OrlunePatchCompiler::modelForSlot (int slot) const
{
    const auto* access = guard.behaviorAccess;
    if (access == nullptr || access->library == nullptr || access->library->models().empty())
        return nullptr;
    for (const auto& entry : access->catalogEntries)
        if (entry.slot == slot)
            return access->library->findForCatalogEntry (entry);
    return access->library->findBySlot (slot);
}

// Compares the distance to the prompt of the requested table with that of each eligible catalog
// table. Requires a non-null guard.behaviorAccess with a library, which guardedValue checks before
// calling.
int OrlunePatchCompiler::chooseTableSlot (const IntentApprovedParameter& row, float value) const
{
    // Rounding the bounds inwards leaves whole slots that lie inside the range: 0.5 to 40.5
    // becomes 1 to 40.
    const int lo = (int)std::ceil (row.minValue);
    const int hi = (int)std::floor (row.maxValue);
    const int slot = roundTiesToEven (value);
    const auto& selectableSlots = guard.behaviorAccess->selectableSlots;
    // Without a spec there is nothing to judge by; without selectable slots nothing to choose.
    if (guard.intentSpec == nullptr || lo > hi || selectableSlots.empty())
        return slot;

    const auto isEligible = [&] (int s)
    { return s >= lo && s <= hi && s > 0 && std::find (selectableSlots.begin(), selectableSlots.end(), s) != selectableSlots.end(); };
    const auto& spec = *guard.intentSpec;

    const bool requestedEligible = isEligible (slot);
    // Starting at the largest float lets the first measured candidate win when the request itself
    // is not eligible.
    float best = std::numeric_limits<float>::max();
    float requestedDistance = best;
    int bestSlot = 0;
    if (requestedEligible)
    {
        // A request whose own table is unknown or poorly measured stays as it is.
        const auto* model = modelForSlot (slot);
        if (model == nullptr || !model->aggregate.available || model->aggregate.confidence01 < 0.2f)
            return slot;
        best = requestedDistance = tableDistance (*model, spec);
        bestSlot = slot;
    }

    for (const auto& entry : guard.behaviorAccess->catalogEntries)
    {
        if (!isEligible (entry.slot) || entry.missing || !entry.available)
            continue;
        const auto* model = guard.behaviorAccess->library->findForCatalogEntry (entry);
        if (model == nullptr || !model->aggregate.available)
            continue;
        // The small margin settles near-ties in favour of the table found first: the request, then
        // the earlier catalog entry.
        if (const float d = tableDistance (*model, spec); best > d + 0.000001f)
        {
            bestSlot = entry.slot;
            best = d;
        }
    }

    if (bestSlot < 1)
    {
        if (requestedEligible)
            return slot;
        // Nothing measured was eligible, so the first selectable positive slot in range is taken,
        // or the low bound if there is none.
        for (const int s : selectableSlots)
            if (s >= lo && s <= hi && s > 0)
                return s;
        return lo;
    }
    // An ineligible request takes the best table outright. An eligible one at distance 0.50 stays
    // put against a best of 0.42, but gives way to one of 0.38, because the gap must reach about
    // 0.1.
    if (!requestedEligible || bestSlot == slot)
        return bestSlot;
    // A requested table is replaced only by one clearly closer to the prompt.
    return requestedDistance - best >= 0.1f - 0.000001f ? bestSlot : slot;
}

float OrlunePatchCompiler::guardedValue (const juce::String& id, const IntentApprovedParameter& row, float v) const
{
    const auto* access = guard.behaviorAccess;
    if (access == nullptr || access->library == nullptr || access->library->models().empty())
        return v;

    // Tables are handled before the tolerance test, so a prompt that tolerates harshness still
    // gets its table choice checked.
    if (const int osc = oscillatorOf (id, "OSC1_WT_TABLE", "OSC2_WT_TABLE"); osc >= 0)
        return (float)chooseTableSlot (row, v);

    const float tolerance = guard.harshnessTolerance;
    if (tolerance >= kGuardOffTolerance)
        return v;
    // A tolerance of 0 allows harshness up to 0.56, and 0.5 allows 0.75.
    const float limit = 0.56f + 0.38f * tolerance;

    if (const int osc = oscillatorOf (id, "OSC1_WT_POSITION", "OSC2_WT_POSITION"); osc >= 0)
    {
        // rememberGuardedWrite refreshes this model when the oscillator's table is written, so the
        // table has to be written before the position for the right curve to be used.
        const auto* model = guard.oscBehaviorModels[(size_t)osc];
        if (model == nullptr || !model->curve.authoritative || !model->curve.isValid())
            return v;
        const float p = std::clamp (v, 0.0f, 1.0f);
        const float harshness = harshnessAt (model, p);
        if (harshness <= limit)
            return v;
        // Towards the middle of the calm region, less far for a tolerant prompt or a doubtful model.
        const float mid = 0.5f * (model->curve.calmRegionStart01 + model->curve.calmRegionEnd01);
        // The middle of the calm region is no help if it is at least as harsh as the requested
        // spot. Otherwise, with position 0.9, middle 0.4, tolerance 0.5 and full trust, the move
        // covers 60 percent of the way and ends at 0.6.
        if (harshness <= harshnessAt (model, mid))
            return v;
        return p + (mid - p) * (1.0f - 0.8f * tolerance) * modelTrust (model);
    }

    if (const int osc = oscillatorOf (id, "OSC1_LEVEL", "OSC2_LEVEL"); osc >= 0)
    {
        const auto* model = guard.oscBehaviorModels[(size_t)osc];
        const float h = harshnessAt (model, guard.oscTablePositions[(size_t)osc]);
        // Level and FM depth both raise the projection. Harshness 0.6 at full level with a
        // remembered FM depth of 2 projects to 1.35 * 1.0 * 0.6 = 0.81.
        const float projected = (1.0f + 0.175f * guard.fmDepth) * (0.65f + 0.35f * std::clamp (v, 0.0f, 1.0f)) * h;
        return softenTowardsLimit (v, projected, limit, tolerance, modelTrust (model));
    }

    if (id == "FM_DEPTH_A_B" && v > 0.0f)
    {
        // The harsher oscillator decides; on a tie the first.
        float h = harshnessAt (guard.oscBehaviorModels[0], guard.oscTablePositions[0]);
        float trust = h > 0.0f ? modelTrust (guard.oscBehaviorModels[0]) : 0.0f;
        if (const float h2 = harshnessAt (guard.oscBehaviorModels[1], guard.oscTablePositions[1]); h2 > h)
        {
            h = h2;
            trust = modelTrust (guard.oscBehaviorModels[1]);
        }
        // Mirrors the level projection, but here the new depth is under test and the louder
        // remembered level stands in for the mix.
        const float projected = (1.0f + 0.175f * v) * (0.65f + 0.35f * std::max (guard.oscLevels[0], guard.oscLevels[1])) * h;
        return softenTowardsLimit (v, projected, limit, tolerance, trust);
    }
    return v;
}

void OrlunePatchCompiler::rememberGuardedWrite (const juce::String& id, float z) const
{
    if (const int osc = oscillatorOf (id, "OSC1_WT_POSITION", "OSC2_WT_POSITION"); osc >= 0)
        guard.oscTablePositions[(size_t)osc] = z;
    else if (const int level = oscillatorOf (id, "OSC1_LEVEL", "OSC2_LEVEL"); level >= 0)
        guard.oscLevels[(size_t)level] = z;
    else if (id == "FM_DEPTH_A_B")
        guard.fmDepth = z;
    else if (const int table = oscillatorOf (id, "OSC1_WT_TABLE", "OSC2_WT_TABLE"); table >= 0)
    {
        // The slot is stored first because the model lookup reads it back.
        guard.oscTableSlots[(size_t)table] = roundTiesToEven (z);
        guard.oscBehaviorModels[(size_t)table] = modelForSlot (guard.oscTableSlots[(size_t)table]);
    }
}

std::optional<float> OrlunePatchCompiler::readParam (const juce::ValueTree& tree, const juce::String& id) const
{
    // Two invalid trees compare equal, so validity is tested first; otherwise an invalid tree
    // could be answered from the index.
    if (tree.isValid() && tree == candidateIndex.tree())
        return candidateIndex.read (id);
    return readNativeParamValue (tree, id);
}

// Returns true when the state holds the wanted value afterwards, including when it already did,
// and false after a rejection, which is noted in skippedActions.
bool OrlunePatchCompiler::setApprovedParamNative (juce::ValueTree& state, const IntentApprovedParameter& row, float value,
                                                  OrluneCompileReport& report) const
{
    const auto& id = row.id;
    if (id.trim().isEmpty())
    {
        report.skippedActions.add ("Rejected empty approved parameter entry.");
        return false;
    }
    // A seed read from a library file may carry "nan"; such a value is never passed on.
    if (!std::isfinite (value))
    {
        report.skippedActions.add ("Rejected non-finite value for approved parameter: " + id);
        return false;
    }
    if (!state.isValid())
    {
        report.skippedActions.add ("Skipped parameter with unknown state storage: " + id);
        return false;
    }

    const bool indexed = state == candidateIndex.tree();
    const float x = row.toggle ? (value >= 0.5f ? 1.0f : 0.0f) : value;
    // Read before anything is written: the old value feeds the filter type fallback, the unchanged
    // test and the report text.
    const auto old = readParam (state, id);
    const float v = applyValueRules (id, x, old.value_or (row.defaultValue));

    // The comparison starts from v, after the value rules, so a change made by those rules is not
    // reported as a guard adjustment.
    const float s = guardedValue (id, row, v);
    if (std::abs (v - s) > kUnchangedTolerance)
    {
        guard.perceptionGuardAdjusted = true;
        report.appliedActions.add ("Perception guard adjusted " + id + " from " + sixDecimals (v) + " to " + sixDecimals (s) + ".");
    }

    // Clamping precedes rounding, so with whole-number bounds the rounded value stays in range.
    float z = std::clamp (s, row.minValue, row.maxValue);
    if (row.discrete)
        z = (float)roundTiesToEven (z);
    // Done before the unchanged test, so a value that needs no write still informs the guard for
    // later parameters.
    rememberGuardedWrite (id, z);

    if (old.has_value() && std::abs (*old - z) <= kUnchangedTolerance)
    {
        report.skippedActions.add ("Unchanged approved parameter: " + id + " remained " + sixDecimals (z));
        return true;
    }

    const juce::Identifier property (id);
    // A property on the state itself takes precedence over a child, so no child is looked up when
    // the property exists.
    auto child = state.hasProperty (property) ? juce::ValueTree() : (indexed ? candidateIndex.findChild (id) : findParamChild (state, id));
    if (old.has_value())
    {
        if (state.hasProperty (property))
            state.setProperty (property, (double)z, nullptr);
        else if (!child.isValid())
        {
            report.skippedActions.add ("Skipped parameter with unknown state storage: " + id);
            return false;
        }
        else
            writeParamChildValue (child, (double)z);

        const auto change = id + ": " + sixDecimals (*old) + " -> " + sixDecimals (z);
        report.parameterChanges.add (change);
        report.appliedActions.add ("Set approved APVTS parameter " + change);
        return true;
    }

    // The seed lacks a value: a PARAM child that names the parameter without one gets it, so
    // the state never holds two children for one id; otherwise a new child goes last.
    if (child.isValid())
        writeParamChildValue (child, (double)z);
    else
    {
        // The index is told about the new child so that it stays in step with the tree.
        auto param = makeParamChild (id, (double)z);
        state.appendChild (param, nullptr);
        if (indexed)
            candidateIndex.noteAppendedChild (param);
    }
    const auto change = id + ": (absent in seed) -> " + sixDecimals (z);
    report.parameterChanges.add (change);
    report.appliedActions.add ("Injected approved parameter missing from seed " + change);
    return true;
}
} // namespace orlune::intent
