#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace orlune::intent
{
class GuardedParamWriter;
class OrlunePatchCompiler;
struct OrluneCompileReport;

// Which of the four Transform candidates a compile makes and how strongly it moves the sound.
// Candidates 0..3 are lanes 0..3 of pass 0; every later pass of four moves 8 % further, up to
// three passes.
struct RefinementLane
{
    int lane = 0;
    int pass = 0;
    float strength = 1.0f; // 0.45..1.65

    static RefinementLane forCandidate (std::int32_t candidateIndex);
};

// The write operations of one refinement stage call. Relative forms read the candidate's
// current value afresh on every call, so a later write builds on an earlier one; every value
// goes through the stage's suppression-gated write. The writer refers to what the stage owns
// and copies nothing. Message thread, inside one compile.
class RefinementWriter
{
public:
    RefinementWriter (const OrlunePatchCompiler& compiler, GuardedParamWriter& writer, juce::ValueTree& state,
                      OrluneCompileReport& report, RefinementLane lane);

    const RefinementLane& lane() const noexcept { return laneInfo; }

    // The candidate's value of the parameter; none when the state lacks it.
    std::optional<float> currentValue (const juce::String& id) const;
    // Whether the sound's rack plays a module of the classic `type` ("Reverb", "Chorus" ...);
    // a live preview inserts one it lacks.
    bool soundPlaysModule (const juce::String& type) const;

    // Writes the value as it stands.
    void setParam (const juce::String& id, float value);
    // current + delta × strength; nothing when the state lacks the parameter.
    void nudgeParam (const juce::String& id, float delta);
    // current × max(0, 1 + k × strength); nothing when the state lacks the parameter.
    void scaleParam (const juce::String& id, float k);
    // scaleParam with k = −amount.
    void scaleDownParam (const juce::String& id, float amount);
    // max(floor, current); a missing parameter counts as 0.
    void raiseParamTo (const juce::String& id, float floor);
    // min(ceiling, current); a missing parameter gets the ceiling.
    void capParamAt (const juce::String& id, float ceiling);
    // min(0, current); a missing parameter gets 0.
    void clearParam (const juce::String& id);
    // The depth of every approved route slot that an LFO drives scaled as scaleParam does,
    // as one route action per slot (its source and destination written back unchanged), and
    // by at most `most`.
    void scaleLfoRouteDepths (float k, const juce::String& label, float most = 1.0f);
    // The depth of every route by which an envelope opens filter 1's cutoff or deepens an FM
    // path on each note scaled as scaleParam does, as one route action per slot.
    void scaleEnvelopeBrightnessRouteDepths (float k, const juce::String& label);
    // The pan and the depth of every route that moves the stereo image (pan, unison spread,
    // reverb width) × `keep` (0: the pan centred, the routes at depth 0), as one route action
    // per slot.
    void centreImage (const juce::String& label, float keep = 0.0f);
    // The target, or the alternate when the parameter is missing or already at the target, so
    // the write always moves it.
    void writeDistinctParam (const juce::String& id, float target, float alternate);
    // The value writeDistinctParam would write.
    float distinctValue (const juce::String& id, float target, float alternate) const;

    // A parameterChanges line of this compile begins with id + ":".
    bool paramAlreadyChanged (const juce::String& id) const;
    int changeCount() const;
    void addAppliedAction (const juce::String& line);
    void addSkippedAction (const juce::String& line);

    // One supporting change, chosen by salt, lane and pass, when the group that began at
    // `mark` changes has changed nothing.
    void writeSaturationSupport (int mark, const juce::String& label, int salt);

    // One complete route (source, destination, depth × strength within ±0.7) in the preferred
    // slot when it is free, else in the first free slot of 1..8; skipped with a line when all
    // eight are taken.
    void applyTransformModRoute (int preferredSlot, int source, int destination, float depth,
                                 const juce::String& label);

    // The destination and depth of the route in `slot`, written with its source as one route
    // action and a line saying `why`; nothing when the slot lacks a route or holds them already.
    void rewriteRoute (int slot, float destination, float depth, const juce::String& label, const juce::String& why);

    // "MOD" + slot + "_" + suffix.
    static juce::String routeParamId (int slot, const juce::String& suffix);
    // Neither source nor destination is set (absent or below 0.5 in magnitude).
    bool isModSlotEmpty (int slot) const;

private:
    // Every write goes here. A control that changes nothing heard on the candidate as it
    // stands is left as it is, with a line in skippedActions: a control of an effect mixed in
    // at 0 (a rule raises the mix first; one this compile turned off takes its other off
    // values), or the spread, detune or blend of a unison of one voice.
    bool write (const juce::String& id, float value);
    bool changesNothingHeard (const juce::String& id) const;
    bool movesSilentEffect (const juce::String& id) const;
    // Every approved route slot whose source, destination and depth are read and for which
    // `newDepth` (of source, destination, depth) gives a depth that differs: that depth, written
    // with its source and destination as one route action, and a line saying `why`.
    using RouteDepthRule = std::function<std::optional<float> (float source, float destination, float depth)>;
    void rewriteRouteDepths (const RouteDepthRule& newDepth, const juce::String& label, const juce::String& why);

    const OrlunePatchCompiler& compiler;
    GuardedParamWriter& writer;
    juce::ValueTree& state;
    OrluneCompileReport& report;
    const RefinementLane laneInfo;
};
} // namespace orlune::intent
