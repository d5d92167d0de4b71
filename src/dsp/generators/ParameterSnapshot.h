#pragma once

#include <juce_core/juce_core.h>

namespace ORLUNE
{
// A saved recipe parameter. Snapshots of schema version 1 or less come from older
// presets and are restored by id alone; from version 2 a non-empty key addresses the
// parameter.
struct ParameterSnapshot
{
    static constexpr int kCurrentSchemaVersion = 2;

    ParameterSnapshot() = default;
    ParameterSnapshot (int snapshotId, juce::String snapshotKey, float snapshotValue,
                       int version = kCurrentSchemaVersion)
        : id (snapshotId)
        , key (std::move (snapshotKey))
        , value (snapshotValue)
        , schemaVersion (version)
    {
    }

    int id = 0;
    juce::String key;
    float value = 0.0f;
    int schemaVersion = kCurrentSchemaVersion;
};
} // namespace ORLUNE
