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

// MirewhelpAudioProcessor's canonical state and blobs
// (src/processor/state/CanonicalSoundState.cpp). Each works on a copy of the live state and
// never edits it. Message thread, or a host save's thread inside its transaction.
//
// createCanonicalFullSoundState: The whole sound in one tree, without the MIDI-learn map;
//   invalid without a state.
// createCanonicalFullSoundBlob: The canonical state in binary XML form; empty when the state is
//   invalid.
// createSessionStateBlobWithoutCoordinator: The canonical state plus a fresh "MidiLearnMap"
//   (when a MIDI-learn manager exists).

// MirewhelpAudioProcessor's canonical restore (src/processor/state/restore/CanonicalRestore.cpp)
//
// applyCanonicalStateRestoreSubstep: Replaces the whole sound with a session blob inside
//   `token`'s open transaction, stage by stage. True when it completed and was not superseded;
//   the outcome is kept as the last restore diagnostics. `liveStateReplaced`, when given, tells
//   whether the new tree went live (so the sound changed) even if the restore then failed.
//   Owner thread of the transaction (the message thread).
// describeLastCanonicalRestoreFailure: The last restore's stage name and message, "STAGE:
//   message" (just the stage without a message), for failure texts. Any thread.
// isStateLoadInProgress: Set while a restore is applied and until the message thread has
//   handled the notifications it queued. Any thread.
