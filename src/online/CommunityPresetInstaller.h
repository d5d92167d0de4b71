#pragma once

#include "online/CatalogRecords.h"
#include "online/CommunityInstallRecords.h"
#include "online/OrlSharePackageVerifier.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace orlune::online
{
// Downloads one Community item's share package, has it verified and installs it into the
// Community preset cache, reporting progress and the outcome on the message thread. One
// install runs at a time, on a worker thread of its own; starting another, cancelling or
// destroying the installer drops every report of the one before.
//
// The download goes to an owner-only folder of the user's cache
// (OrluneDataPaths::getCommunityDownloadsDir) and is deleted on every path; it stops after
// one byte more than a package may hold, which the verifier then refuses. Nothing of the
// package is ever run.
//
// Message thread only (the worker reports through the message thread).
class CommunityPresetInstaller
{
public:
    static constexpr int chunkBytes = 32768;
    static constexpr int connectionTimeoutMs = 30000;
    // The longest a package download may take, however slowly the server keeps sending.
    static constexpr int downloadDeadlineMs = 15 * 60 * 1000;
    // How long a cancel waits for the worker before leaving it to end on its own.
    static constexpr int stopTimeoutMs = 3000;
    static constexpr juce::int64 maxDownloadBytes = OrlSharePackageVerifier::maxPackageBytes + 1;

    using ProgressCallback = std::function<void (const CommunityInstallProgress&)>;
    using CompletionCallback = std::function<void (const CommunityInstallResult&)>;

    CommunityPresetInstaller() = default;
    // Cancels the running install.
    ~CommunityPresetInstaller();

    // Cancels the running install, then installs the detail's package from the Community API
    // at `baseUrl`. Every outcome arrives through `onComplete`, exactly once, unless a newer
    // install, a cancel or the installer's destruction drops it.
    void install (const DetailResponse& detail, const juce::String& baseUrl, ProgressCallback onProgress,
                  CompletionCallback onComplete);

    // Drops every report still to come, stops the worker (its download is cancelled) and
    // waits up to 3 s for it; a worker still blocked then ends on its own, never killed.
    void cancel();

    class Worker;
    struct Impl;

private:
    std::shared_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE (CommunityPresetInstaller)
};
} // namespace orlune::online
