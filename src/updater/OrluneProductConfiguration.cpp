/*
 * Turns a release host into the settings that describe this product to the updater.
 */
#include "updater/OrluneProductConfiguration.h"

#include "core/ClientVersion.h"

#ifndef ORLUNE_RELEASE_HOST
#define ORLUNE_RELEASE_HOST ""
#endif

namespace plinkhaus::updater
{
std::string configuredReleaseHost()
{
    return juce::String (ORLUNE_RELEASE_HOST).trim().toStdString();
}

ProductConfiguration orluneProductConfiguration (const std::string& releaseHost)
{
    const auto version = orlune::build::getClientVersionString().toStdString();
    ProductConfiguration configuration;
    configuration.productId = "orlune";
    configuration.displayName = "ORLUNE";
    configuration.channel = "orlune_stable";
    configuration.feedUrl = "https://" + releaseHost + "/releases/v1/products/orlune/channels/orlune_stable.json";
    // Both addresses are built on the same host and path, so the feed itself lies under the
    // trusted prefix.
    configuration.trustedUrlPrefix = "https://" + releaseHost + "/releases/v1/";
    configuration.currentVersion = version;
    configuration.clientVersion = version;
    configuration.platform = Platform::linuxDesktop;
    configuration.arch = "x86_64";
    configuration.allowUnsignedOnWindows = true;
    // The key goes into the lock name built by stateLockName, so processes that share the state
    // file must use the same one.
    configuration.storageKey = "orlune";
    return configuration;
}
} // namespace plinkhaus::updater
