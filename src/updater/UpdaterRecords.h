#pragma once

#include <cstdint>
#include <string>

// The records the update coordinator publishes and keeps across restarts. Plain values.
namespace plinkhaus::updater
{
enum class UpdatePhase : int32_t
{
    idle = 0,
    checking = 1,
    noUpdateAvailable = 2,
    upToDate = 3,
    updateAvailable = 4,
    updateSkipped = 5,
    downloading = 6,
    installerReady = 7,
    checkFailed = 8,
    downloadFailed = 9,
    replacementAvailable = 10,
    withdrawnNoReplacement = 11,
};

// Why a check or a download failed; 0 means no failure. The codes reach no user text.
enum class UpdateFailure : int32_t
{
    none = 0,
    network = 1,
    timeout = 2,
    invalidFeed = 3,
    unsupportedSchema = 4,
    productMismatch = 5,
    channelMismatch = 6,
    untrustedUrl = 7,
    invalidMinOs = 8,
    osVersionUnknown = 9,
    releaseNotAcceptable = 10,
    illegalInstallerName = 11,
    sizeMismatch = 12,
    hashMismatch = 13,
    cancelled = 14,
    partFileFailed = 15,
    noFinalName = 16,
    // The check's worker thread could not be started (the system refused a thread, or the
    // coordinator was not owned by a shared pointer); the check never ran.
    threadStartFailed = 17,
};

// The coordinator's published state. Readers act only when `generation` moved.
struct Snapshot
{
    int32_t phase = (int32_t)UpdatePhase::idle;
    int32_t failureCode = 0;
    std::string version;       // offered release, empty when none
    std::string notesUrl;      // its release notes, empty when none
    std::string installerPath; // verified installer, empty otherwise
    double progress = 0.0;     // download progress 0..1
    uint64_t generation = 0;
    bool interactive = false; // the interface should announce this result, not only show it
};

// What the updater keeps across restarts.
struct PersistedState
{
    int64_t lastSuccessfulAutomaticCheck = 0; // Unix seconds; 0 means never
    std::string skippedVersion;
    std::string notifiedVersion;
};
} // namespace plinkhaus::updater
