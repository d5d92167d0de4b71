#pragma once

#include "updater/UpdaterRecords.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// Release feeds for updater tests, built as JSON values a test can change before writing
// them out, and the installation the tests check for: ORLUNE 2.3.0 on macOS x86_64, its
// release host "https://releases.test" (a name no test resolves; the local release transport
// maps it to a test server).
namespace orlune::test::releases
{
inline const std::string kHost = "https://releases.test";
inline const std::string kFeedPath = "/releases/v1/products/orlune/channels/orlune_stable.json";

inline plinkhaus::updater::ProductConfiguration macConfiguration()
{
    plinkhaus::updater::ProductConfiguration configuration;
    configuration.productId = "orlune";
    configuration.displayName = "ORLUNE";
    configuration.channel = "orlune_stable";
    configuration.feedUrl = kHost + kFeedPath;
    configuration.trustedUrlPrefix = kHost + "/releases/v1/";
    configuration.currentVersion = "2.3.0";
    configuration.clientVersion = "2.3.0";
    configuration.platform = plinkhaus::updater::Platform::macos;
    configuration.arch = "x86_64";
    configuration.storageKey = "orlune";
    return configuration;
}

inline void set (const juce::var& object, const char* key, const juce::var& value)
{
    object.getDynamicObject()->setProperty (key, value);
}

inline juce::var object (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    juce::var result (new juce::DynamicObject());
    for (const auto& [key, value] : members)
        set (result, key, value);
    return result;
}

inline juce::var array (std::vector<juce::var> elements)
{
    juce::Array<juce::var> result;
    for (auto& element : elements)
        result.add (element);
    return result;
}

// A valid release record of ORLUNE for that version, platform and architecture.
inline juce::var releaseRecord (const juce::String& semver, const juce::String& platform = "macos",
                                const juce::String& arch = "x86_64")
{
    const auto installer = "ORLUNE-" + semver + "-" + platform + "-" + arch + (platform == "windows" ? ".exe" : ".pkg");
    return object ({
        {"schemaVersion", 1},
        {"productId", "orlune"},
        {"channel", "orlune_stable"},
        {"semver", semver},
        {"clientBuild", "build " + semver},
        {"platform", platform},
        {"arch", arch},
        {"installerFilename", installer},
        {"url", juce::String (kHost) + "/releases/v1/downloads/orlune/" + semver + "/" + installer},
        {"sha256", juce::String::repeatedString ("0f", 32)},
        {"minOs", platform == "windows" ? "10.0.19041" : "10.15"},
        {"notesUrl", juce::String (kHost) + "/notes/" + semver},
        {"releasedAt", "2024-05-01T12:00:00Z"},
        {"signed", true},
        {"notarized", true},
        {"withdrawn", false},
        {"sizeBytes", 48'000'000},
    });
}

inline juce::var selection (const juce::String& platform, const juce::String& arch, const juce::var& current,
                            const juce::var& previous = {})
{
    return object ({{"platform", platform}, {"arch", arch}, {"current", current}, {"previous", previous}});
}

inline juce::var feed (std::vector<juce::var> artifacts, std::vector<juce::var> selections)
{
    return object ({
        {"schemaVersion", 1},
        {"productId", "orlune"},
        {"channel", "orlune_stable"},
        {"artifacts", array (std::move (artifacts))},
        {"selections", array (std::move (selections))},
    });
}

// The feed that offers `semver` on macOS x86_64 (and lists it).
inline juce::var feedOffering (const juce::String& semver)
{
    const auto release = releaseRecord (semver);
    return feed ({release}, {selection ("macos", "x86_64", release)});
}

inline juce::String text (const juce::var& json)
{
    return juce::JSON::toString (json, true);
}
} // namespace orlune::test::releases
