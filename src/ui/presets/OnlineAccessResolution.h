#pragma once

#include <juce_core/juce_core.h>

namespace orlune
{
// What the Community detail pane offers for an online item: its availability state, the
// sentence explaining it and the one action it allows. Plain values. Any thread.

enum class OnlineAccessState
{
    BrowseOnly,
    DeliveryDisabled,
    InstallAvailable,
    Downloading,
    Verifying,
    Installing,
    Installed,
    DownloadFailed,
    PackageInvalid,
    InstallFailed,
    UnsupportedClient,
    PackageUnavailable,
    Offline, // a detail request found no connection
    ApiError // any other failed detail request
};

// "Browse only", "Install available", "API error" …
juce::String getOnlineAccessLabel (OnlineAccessState state);

struct OnlineAccessResolution
{
    OnlineAccessState state = OnlineAccessState::BrowseOnly;
    juce::String label = getOnlineAccessLabel (OnlineAccessState::BrowseOnly);
    juce::String message = "This Community preset can be inspected here.";
    juce::String packageKey;
    bool blocked = false;    // no action is offered
    bool busy = false;       // an install of this package is running
    bool canInstall = false; // the action starts an install
    bool canLoad = false;    // the action loads the installed preset
    bool canRetry = false;   // the action starts the install again after a failure
    juce::String actionLabel; // the button's text; empty shows `label`
};

// A resolution of `state` with its label, the texts and flag given, every other flag false
// and no action label.
OnlineAccessResolution makeOnlineAccess (OnlineAccessState state, const juce::String& message,
                                         const juce::String& packageKey, bool blocked);
} // namespace orlune
