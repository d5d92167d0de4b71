/*
 * Maps each install state to the fixed English text shown for it.
 */
#include "online/CommunityInstallRecords.h"

namespace orlune::online
{
juce::String getCommunityInstallStateLabel (CommunityInstallState state)
{
    // The switch has no default, so a compiler that checks enum switches can point out a newly
    // added state that has no label here.
    switch (state)
    {
        case CommunityInstallState::Idle: return "Idle";
        case CommunityInstallState::Downloading: return "Downloading";
        case CommunityInstallState::Verifying: return "Verifying";
        case CommunityInstallState::Installing: return "Installing";
        case CommunityInstallState::Installed: return "Installed";
        case CommunityInstallState::DeliveryDisabled: return "Delivery disabled";
        case CommunityInstallState::DownloadFailed: return "Download failed";
        case CommunityInstallState::PackageInvalid: return "Package invalid";
        case CommunityInstallState::UnsupportedClient: return "Unsupported client";
        case CommunityInstallState::InstallFailed: return "Install failed";
        case CommunityInstallState::Cancelled: return "Cancelled";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Idle";
}
} // namespace orlune::online
