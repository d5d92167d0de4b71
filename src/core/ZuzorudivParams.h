#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The FX lane parameter-ID scheme. Each of the eight lanes (0..7) owns a parameter for every
// field of every module type; a lane parameter's ID is
// "zuzorudiv_" + lane + "_" + module short name + "_" + field suffix.
// Every function here may be called from any thread; none is meant for the audio thread,
// which reads lane parameters through IDs built beforehand.
namespace Orlune::ZuzorudivParams
{
inline constexpr int kNumLanes = 8;

// Pairs a field's global name (the global FX parameter ID, or for the dynamics and the
// six-band EQ the field's upper-case name) with its lane suffix.
struct Binding
{
    juce::String legacyId;
    juce::String suffix;
};

// The binding list of a module type name ("Distortion" … "Dynamics", "OrluneEQ", compared
// exactly), or an empty list for any other name. The lists are built once, on first use,
// and never change; the reference stays valid until the process ends.
const std::vector<Binding>& getBindingsForType (const juce::String& type);

// The lane ID for a type name and a suffix, or "" for a lane outside 0..7, a name that is
// not a module type, or an empty suffix. Does not check that the suffix belongs to the type.
juce::String makeLaneParamId (int lane, const juce::String& type, const juce::String& suffix);

// The lane ID of a global ID in a module of `type` on `lane`: the suffix of the first
// binding whose legacyId equals `legacyId` exactly. "" when the type has no such binding.
juce::String resolveLaneParamId (int lane, const juce::String& type, const juce::String& legacyId);
} // namespace Orlune::ZuzorudivParams
