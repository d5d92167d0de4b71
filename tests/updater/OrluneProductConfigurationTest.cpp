/*
 * Checks the product description that is built from a release host, and that a plugin processor
 * has an update coordinator exactly when the build configures such a host.
 */
#include "processor/PluginProcessor.h"
#include "updater/OrluneProductConfiguration.h"
#include "updater/UrlRules.h"

#include <gtest/gtest.h>

TEST (OrluneProductConfigurationTest, DescribesTheLinuxInstallationOnTheReleaseHost)
{
    // The host carries a port, which has to come through whole in both the feed address and the
    // trusted prefix.
    const auto configuration = plinkhaus::updater::orluneProductConfiguration ("releases.example:8443");
    EXPECT_EQ (configuration.productId, "orlune");
    EXPECT_EQ (configuration.displayName, "ORLUNE");
    EXPECT_EQ (configuration.channel, "orlune_stable");
    EXPECT_EQ (configuration.feedUrl,
               "https://releases.example:8443/releases/v1/products/orlune/channels/orlune_stable.json");
    EXPECT_EQ (configuration.trustedUrlPrefix, "https://releases.example:8443/releases/v1/");
    EXPECT_TRUE (
        plinkhaus::updater::validateTrustedUrl (configuration.feedUrl, configuration.trustedUrlPrefix, std::nullopt));
    EXPECT_EQ (configuration.currentVersion, "2.3.0");
    EXPECT_EQ (configuration.clientVersion, "2.3.0");
    EXPECT_EQ (configuration.platform, plinkhaus::updater::Platform::linuxDesktop);
    EXPECT_EQ (configuration.arch, "x86_64");
    EXPECT_FALSE (configuration.runningOsVersion);
    EXPECT_EQ (configuration.storageKey, "orlune");
}

TEST (OrluneProductConfigurationTest, AProcessorHasAnUpdaterOnlyWhenTheBuildNamesAReleaseHost)
{
    const MirewhelpAudioProcessor processor;
    // The consumer itself may be absent, so it is tested before it is asked for its coordinator;
    // either one missing counts as no updater.
    const bool hasCoordinator =
        processor.updaterConsumer != nullptr && processor.updaterConsumer->coordinator() != nullptr;
    EXPECT_EQ (hasCoordinator, !plinkhaus::updater::configuredReleaseHost().empty());
}
