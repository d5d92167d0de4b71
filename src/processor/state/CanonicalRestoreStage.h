#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace orlune::state
{
// The named stages of the canonical restore, reported with the restore's last outcome.
// Value 2 is unused.
enum class CanonicalRestoreStage : std::int32_t
{
    NONE = 0,
    PRESET_FILE_PARSE = 1,
    STATE_AUTHORITY_BEGIN = 3,
    BINARY_STATE_CONVERSION = 4,
    KEYSEAL_PREPARE_SYNC = 5,
    SAMPLE_PUBLICATION_CLEAR = 6,
    APVTS_REPLACE_STATE = 7,
    KEYSEAL_PUBLICATION_COMMIT = 8,
    MSEG_SYNC = 9,
    FORGE_SYNC = 10,
    AWC_SYNC = 11,
    GENERATED_WT_SYNC = 12,
    WT_STABLE_ID_HYDRATION = 13,
    SAMPLE_SYNC = 14,
    ZUZORUDIV_REBUILD = 15,
    MOD_ROUTE_MIGRATION = 16,
    STATE_AUTHORITY_SUPERSEDED = 17,
    SUCCESS = 18
};

// The stage's name as written above; "UNKNOWN" for 2 and for any value outside 0..18.
juce::String canonicalRestoreStageToString (CanonicalRestoreStage stage);

// The outcome of the last canonical restore: the stage it reached and its message.
struct CanonicalRestoreDiagnostics
{
    CanonicalRestoreStage stage = CanonicalRestoreStage::NONE;
    juce::String message;
};
} // namespace orlune::state
