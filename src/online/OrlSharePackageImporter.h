#pragma once

#include "online/CatalogRecords.h"
#include "online/CommunityInstallRecords.h"
#include "online/OrlShareVerificationResult.h"

namespace orlune::online
{
// Installs a verified share package into the Community cache: its three files go into a
// staging folder of their own under "Community Presets/_staging", get their install record
// and are renamed into the package's folder in one step, so the preset library only ever
// sees a complete package. An installed package is never replaced. Holds no state;
// installer worker thread (touches only the file system).
class OrlSharePackageImporter
{
public:
    // Most that extraction writes in total, whatever the archive declares.
    static constexpr juce::int64 maxExtractedBytes = 104'857'600;

    // `verification` is the verifier's success for `file` (none of its fields is read);
    // `sha256` the file's digest. Never deletes `file`; never throws.
    CommunityInstallResult installVerifiedPackage (const juce::File& file, const DetailResponse& detail,
                                                   const OrlShareVerificationResult& verification,
                                                   const juce::String& sha256) const;
};
} // namespace orlune::online
