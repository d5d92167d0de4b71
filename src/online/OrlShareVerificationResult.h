#pragma once

#include "online/CommunityInstallRecords.h"

namespace orlune::online
{
// The outcome of checking one share package. A failure keeps what the checks before it
// had read; callers read only `ok`, `state`, `errorCode` and `message` of a failure.
struct OrlShareVerificationResult
{
    bool ok = false;
    CommunityInstallState state = CommunityInstallState::PackageInvalid; // Idle when verified
    juce::String errorCode; // stable code of the failure; empty when verified
    juce::String message;   // user-facing text
    juce::var manifest;     // the parsed "manifest.json"; void until parsed
    juce::var meta;         // the parsed "preset.orlpreset.meta.json"; void until parsed
    juce::String packageId; // the manifest's, else the catalog's
    juce::String presetId;
    int packageSchemaVersion = 0;
};
} // namespace orlune::online
