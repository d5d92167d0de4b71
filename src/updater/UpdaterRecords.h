#pragma once

#include "core/HttpClient.h"

#include <juce_core/juce_core.h>

#include <compare>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The records every part of the updater shares: the product's fixed facts, the services it
// takes from the outside world, the transport and its answer, and what the coordinator
// publishes and keeps across restarts. Plain values, except the transport interface.
namespace plinkhaus::updater
{
using orlune::StreamDeadline;

// The platform the installed product runs on. The release feed names "macos" and "windows"
// only, so a Linux installation is never offered an installer.
enum class Platform : int32_t
{
    macos = 0,
    windows = 1,
    linuxDesktop = 2, // not "linux": GNU dialects of C++ define that name as a macro
};

// "macos", "windows" or "linux": the platform's name in the release feed.
inline const char* platformName (Platform platform) noexcept
{
    switch (platform)
    {
    case Platform::macos:
        return "macos";
    case Platform::windows:
        return "windows";
    case Platform::linuxDesktop:
        return "linux";
    }
    return "";
}

// A system version; compared component by component.
struct OsVersion
{
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t patch = 0;

    friend auto operator<=> (const OsVersion&, const OsVersion&) = default;
};

// The fixed facts about the installed product. The coordinator keeps its own copy.
struct ProductConfiguration
{
    std::string productId;   // also the key the coordinator is registered under
    std::string displayName; // read by the status strip
    std::string channel;
    std::string feedUrl;          // https URL of the release feed
    std::string trustedUrlPrefix; // https URL every fetched address must lie under
    std::string currentVersion;   // the installed version, a semantic version
    std::string clientVersion;    // the same text; no check reads it
    Platform platform = Platform::macos;
    std::string arch;
    std::optional<OsVersion> runningOsVersion; // none; each check fills its private copy
    bool allowUnsignedOnWindows = true;
    std::string storageKey; // names the state folder and its lock
};

// The answer to one request (the app's HTTP client's answer): `statusCode`, `headers` (keys
// compared without regard to case) and the body `stream`, null when the request failed.
// Moving it moves the stream.
using HttpResponse = orlune::HttpAnswer;

// Performs every HTTP request of the updater.
class IUpdaterTransport
{
public:
    virtual ~IUpdaterTransport() = default;

    // A plain GET of `url` (UTF-8) that follows no redirect, with the given connection
    // timeout. When `deadline` is given, the request's stream is put under its watch before
    // it connects, so that the deadline can cancel a connection that hangs before the first
    // byte of the body arrives; the stream stays watched in the answer. Worker threads.
    virtual HttpResponse open (const std::string& url, int connectionTimeoutMs, StreamDeadline* deadline) = 0;
};

// Everything the updater takes from the outside world. Every member is set.
struct RuntimeDependencies
{
    std::shared_ptr<IUpdaterTransport> transport;
    std::function<int64_t()> nowUnixSeconds;      // wall clock, whole seconds since 1970
    std::function<double()> monotonicMillis;      // for every time budget
    std::function<std::optional<OsVersion>()> osVersion; // none when it cannot be told
    std::function<juce::File()> downloadsDirectory; // empty when there is none
    std::function<juce::File()> stateRootDirectory; // the maker's per-user state folder
    std::function<juce::String()> makeUniqueToken;  // fresh for every temporary file
};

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
    // A service threw on the check's worker thread; the check was abandoned.
    internalError = 18,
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

    bool operator== (const PersistedState&) const = default;
};
} // namespace plinkhaus::updater
