#pragma once

#include <cstdint>

namespace orlune::state
{
// What a state-authority transaction does to the whole sound. The numbers are stored
// nowhere but are fixed: the begin rule (only IntentSnapshotRestore may nest, and only
// inside IntentCandidate) and the finish behaviour (HostSave settles no MIDI learn)
// depend on them.
enum class StateAuthorityTransactionKind : std::int32_t
{
    HostSave = 0,
    HostRestore = 1,
    InitPatch = 2,
    IntentCandidate = 3,
    IntentSnapshotRestore = 4,
    PresetLoad = 5,
    Undo = 6,
    Redo = 7,
    IntentFullCandidate = 8,
    IntentPreviewRestore = 9
};
} // namespace orlune::state
