/*
 * Maps each availability state to its fixed English label and builds the base resolution around
 * it. makeOnlineAccess takes its label from getOnlineAccessLabel, so state and text agree in the
 * value it returns.
 */
#include "ui/presets/OnlineAccessResolution.h"

namespace orlune
{
juce::String getOnlineAccessLabel (OnlineAccessState state)
{
    switch (state)
    {
        case OnlineAccessState::BrowseOnly: return "Browse only";
        case OnlineAccessState::DeliveryDisabled: return "Delivery disabled";
        case OnlineAccessState::InstallAvailable: return "Install available";
        case OnlineAccessState::Downloading: return "Downloading";
        case OnlineAccessState::Verifying: return "Verifying";
        case OnlineAccessState::Installing: return "Installing";
        case OnlineAccessState::Installed: return "Installed";
        case OnlineAccessState::DownloadFailed: return "Download failed";
        case OnlineAccessState::PackageInvalid: return "Package invalid";
        case OnlineAccessState::InstallFailed: return "Install failed";
        case OnlineAccessState::UnsupportedClient: return "Unsupported client";
        case OnlineAccessState::PackageUnavailable: return "Package unavailable";
        case OnlineAccessState::Offline: return "Offline";
        case OnlineAccessState::ApiError: return "API error";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Browse only";
}

OnlineAccessResolution makeOnlineAccess (OnlineAccessState state, const juce::String& message,
                                         const juce::String& packageKey, bool blocked)
{
    OnlineAccessResolution access;
    // The message given replaces the default sentence even when it is empty. The busy and can
    // flags keep their defaults, so a caller that offers an action sets them on the returned
    // value.
    access.state = state;
    access.label = getOnlineAccessLabel (state);
    access.message = message;
    access.packageKey = packageKey;
    access.blocked = blocked;
    return access;
}
} // namespace orlune
