#pragma once

#include "updater/UpdaterRecords.h"

#include <string>

namespace plinkhaus::updater
{
// The release host this build was configured with (the CMake cache string
// ORLUNE_RELEASE_HOST, a host name with an optional port), trimmed; empty when none was
// given, and then the app has no updater. Any thread.
std::string configuredReleaseHost();

// ORLUNE's updater configuration for a release host: product "orlune" on the channel
// "orlune_stable", its feed under "https://<host>/releases/v1/", the installed version of
// orlune::build::getClientVersionString, Linux on "x86_64" (the feed offers no Linux
// installer, so checks say that no update is available) and the storage key "orlune".
ProductConfiguration orluneProductConfiguration (const std::string& releaseHost);
} // namespace plinkhaus::updater
