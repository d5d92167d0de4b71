#pragma once

#include "dsp/generators/ParameterSnapshot.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ORLUNE
{
// Finishing applied to every blended Dedav frame; JSON "raw", "gentle", "standard".
enum class ForgeFinishMode : std::int32_t
{
    Raw = 0,
    Gentle = 1,
    Standard = 2
};

// One corner of a Dedav design: the recipe it renders (by its recipe-book name) and the
// generator parameter values applied before rendering.
struct CornerPreset
{
    juce::String recipe;
    std::vector<ParameterSnapshot> tweaks;

    // {"recipe", "tweaks": [{"id", "key" (only when not empty), "value"}]}
    juce::var toVar() const;

    // Reads such an object; what is missing or malformed takes its default (empty recipe, no
    // tweaks; a tweak id -1, an empty key, a value 0). Every tweak read carries `schemaVersion`.
    static CornerPreset fromVar (const juce::var& value, int schemaVersion);
};

// A Dedav design: four corner recipes blended by the X/Y puck, the Z range baked across the
// frames, a finish mode and a name. Its JSON form is the one exchange format for designs (the
// "OSCn_FORGE_JSON" state properties and ".orluneforge" files). A plain value; any thread.
struct OrluneForgePreset
{
    juce::String presetName{"Untitled"};
    std::array<CornerPreset, 4> corners;
    float xyPadX = 0.5f;
    float xyPadY = 0.5f;
    ForgeFinishMode finishMode = ForgeFinishMode::Standard;
    float zStart = 0.0f;
    float zEnd = 1.0f;
    std::int32_t snapshotSchemaVersion = ParameterSnapshot::kCurrentSchemaVersion;

    // {"OrluneForgePreset": {"presetName", "xyPadX", "xyPadY", "snapshotSchemaVersion",
    // "finishMode", "zStart", "zEnd", "corners"}} in this key order; the Z range is written
    // limited to 0..1 and in order, an unknown finish mode as "standard".
    juce::var toVar() const;

    // Reads what toVar writes; never fails. Anything but an object holding an
    // "OrluneForgePreset" object gives the default design. Inside it, a missing name reads as
    // empty, a missing puck coordinate as 0, a missing schema version as 1 (the legacy
    // numbering), a missing Z end as 1; the puck and the Z range are limited to 0..1 (NaN
    // reads as 0), the range is put in order, and only the first four corners are read.
    static OrluneForgePreset fromVar (const juce::var& value);
};
} // namespace ORLUNE
