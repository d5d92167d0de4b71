#pragma once

#include "updater/ReleaseFeed.h"
#include "updater/UpdaterRecords.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace plinkhaus::updater
{
struct DownloadResult
{
    UpdateFailure failure = UpdateFailure::none;
    juce::File installer; // the verified installer in the Downloads folder, on success
};

// Brings the offered installer into the Downloads folder: checks the release record again,
// clears out stale part files, reuses an identical installer already there, writes a locked
// hidden part file from a GET that follows at most three trusted redirects (within two hours,
// and 30 s at most without data), verifies its size and SHA-256 against the record (never
// against anything the server says) and gives it the installer's name or the first free
// numbered one, never replacing a file. `progress` receives the share received (0..1) after
// every chunk. Whatever way it ends, by a failure or an exception included, no part file of
// its own is left. The installer is never opened or run. Blocks; the download's thread.
DownloadResult downloadInstaller (const ProductConfiguration& configuration, const RuntimeDependencies& dependencies,
                                  const Artifact& release, const std::atomic<bool>& cancelRequested,
                                  const std::function<void (double)>& progress);
} // namespace plinkhaus::updater
