#pragma once

#include "updater/UpdaterRecords.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <string>

// The updater's state file "updater-state-v1.json": one JSON object on one line with
// "schemaVersion" 1, "lastSuccessfulAutomaticCheck", "skippedVersion" and "notifiedVersion",
// kept in the product's state folder and shared by every instance of the product on the
// machine. Reading is tolerant: every fault gives the defaults, a bad field its default.
// Writing is a read-merge-write under the named lock, through a temporary file that takes
// the file's place by one rename, so the file only ever holds a complete text.
namespace plinkhaus::updater
{
// What one write changes; an absent member leaves its field as it is.
struct PersistenceChange
{
    std::optional<int64_t> check;         // a completed automatic check; the later time is kept
    std::optional<std::string> skipped;   // present and empty: no version is skipped
    std::optional<std::string> notified;
};

inline constexpr const char* kStateFileName = "updater-state-v1.json";

// The base with the change applied: the larger check time, the given versions.
PersistedState mergePersistence (PersistedState base, const PersistenceChange& change);

// The state read from `file`; the defaults for a missing, unreadable or foreign file.
PersistedState readPersistedState (const juce::File& file);

// The file's text for a state.
juce::String persistedStateText (const PersistedState& state);

// The name of the lock that serialises writers of one product's state, in every process.
juce::String stateLockName (const std::string& storageKey);

// Reads the state in `folder` again under the lock "plinkhaus-<storageKey>-updater-state-v1"
// (waiting at most 1000 ms), merges the change into it and writes it back. Returns the state
// now in the file, or none when nothing was written (no folder, no lock, a failed write or
// rename; the file is then as it was). Writers of one process are serialised too, since the
// inter-process lock alone does not exclude threads of the same process. Blocks; any thread.
std::optional<PersistedState> writePersistedState (const juce::File& folder, const std::string& storageKey,
                                                   const PersistenceChange& change,
                                                   const std::function<juce::String()>& makeUniqueToken);
} // namespace plinkhaus::updater
