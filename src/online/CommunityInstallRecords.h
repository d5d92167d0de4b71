#pragma once

#include <juce_core/juce_core.h>

namespace orlune::online
{
// How a Community package install reports its progress and its outcome. Plain values,
// posted from the installer's worker thread to the message thread.

enum class CommunityInstallState
{
    Idle,
    Downloading,
    Verifying,
    Installing,
    Installed,
    DeliveryDisabled,
    DownloadFailed,
    PackageInvalid,
    UnsupportedClient,
    InstallFailed,
    Cancelled
};

// The text the browser shows for a state ("Delivery disabled", "Package invalid" …). Any thread.
juce::String getCommunityInstallStateLabel (CommunityInstallState state);

struct CommunityInstallProgress
{
    CommunityInstallState state = CommunityInstallState::Idle;
    juce::String packageKey; // the same for every report of one install
    juce::String message;
    juce::int64 bytesDone = 0;
    juce::int64 bytesTotal = 0; // "Content-Length", 0 when absent
};

struct CommunityInstallResult
{
    CommunityInstallState state = CommunityInstallState::Idle;
    bool success = false; // installed, or found installed already
    juce::String packageKey;
    juce::String message;
    // Filled by the importer; read only when `success` is set.
    juce::File packageFolder;
    juce::File presetFile;
    juce::File metaFile;
    juce::String sha256; // lower-case hex digest of the package file
};
} // namespace orlune::online
