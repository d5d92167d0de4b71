/*
 * Runs feed texts through parsing and evaluation and compares the phase, the failure and the
 * offered version with what an installation should be told. Most cases start from a well-formed
 * feed offering one release and change a single detail, so the result can be traced to that
 * detail. The decision depends on the feed, the configuration with its running system version, and
 * the persisted state. The last test asks the same question for a Linux installation, and again
 * with the system version unknown.
 */
#include "support/ReleaseFeedFixture.h"
#include "updater/OrluneProductConfiguration.h"
#include "updater/ReleaseSelection.h"

#include <gtest/gtest.h>

#include <functional>

using plinkhaus::updater::OsVersion;
using plinkhaus::updater::PersistedState;
using plinkhaus::updater::ProductConfiguration;
using plinkhaus::updater::UpdateFailure;
using plinkhaus::updater::UpdatePhase;
using namespace orlune::test::releases;

namespace
{
// The outcome flattened into plain values, so that it stays usable after the parsed catalog in
// decide() is gone.
struct Decided
{
    UpdatePhase phase;
    UpdateFailure failure;
    std::string offered; // the offered release's version, empty when none
};

// Takes the configuration by value, so the caller's own copy keeps its system version.
ProductConfiguration running (ProductConfiguration configuration, OsVersion system = {14, 4, 0})
{
    configuration.runningOsVersion = system;
    return configuration;
}

// What a check decides for the feed text: a feed that does not parse is an invalid feed.
Decided decide (const juce::String& feedText, const ProductConfiguration& configuration,
                const PersistedState& persisted = {})
{
    const auto catalog = plinkhaus::updater::parseCatalog (feedText);
    // Only a parse failure ends here. Faults that the evaluation finds, such as an invalid minOs,
    // carry their own failure code from the decision below.
    if (!catalog)
        return {UpdatePhase::checkFailed, UpdateFailure::invalidFeed, {}};
    const auto decision = plinkhaus::updater::evaluateCatalog (*catalog, configuration, persisted);
    // A release can be reported without being an update: for a feed offering 2.2.0 the phase is
    // upToDate and the version is still "2.2.0".
    return {decision.phase, decision.failureCode, decision.offeredRelease ? decision.offeredRelease->semver : ""};
}

// The feed offering `semver`, changed by `change` before it is written out.
juce::String offeringChanged (const juce::String& semver, const std::function<void (const juce::var& feed)>& change)
{
    // A juce::var refers to its object by shared reference, so `change` can edit nested members
    // through a const var and the edits show up when the document is written out.
    auto document = feedOffering (semver);
    change (document);
    return text (document);
}

// Refers into the document's own array, so the result must not be kept longer than the document.
const juce::var& firstRecord (const juce::var& document)
{
    return document["artifacts"][0];
}
} // namespace

TEST (ReleaseSelectionTest, DecidesWhatTheInstallationIsOffered)
{
    // Builds a new record on each call, so the two feeds that use it do not share one object. The
    // withdrawn flag and its time are set together.
    const auto withdrawnInstalled = []
    {
        auto installed = releaseRecord ("2.3.0");
        set (installed, "withdrawn", true);
        set (installed, "withdrawnAt", "2024-06-01T00:00:00Z");
        return installed;
    };
    // Skipping concerns this one version. It turns the 2.4.0 offer into updateSkipped, but does
    // not hold back 2.2.9 when the installed release is withdrawn.
    PersistedState skipped;
    skipped.skippedVersion = "2.4.0";

    struct Case
    {
        const char* name;
        juce::String feed;
        PersistedState persisted;
        Decided expected;
    };
    // Two kinds of refusal are kept apart. A malformed value fails the whole check: sizeBytes 0
    // gives invalidFeed. A record that is well formed but cannot be used leaves the check
    // successful with nothing offered: a missing sizeBytes, or 4294967297, which is one more than
    // 2 to the power of 32, gives noUpdateAvailable. Unknown members are refused at the root but
    // tolerated inside a record. An exact architecture wins over universal even when the universal
    // release is newer, so 2.4.0 is offered and not 2.5.0.
    const Case cases[] =
        {
            {"newer release",
             text (feedOffering ("2.4.0")),
             {},
             {UpdatePhase::updateAvailable, UpdateFailure::none, "2.4.0"}},
            {"newer release, skipped",
             text (feedOffering ("2.4.0")),
             skipped,
             {UpdatePhase::updateSkipped, UpdateFailure::none, "2.4.0"}},
            {"the installed release",
             text (feedOffering ("2.3.0")),
             {},
             {UpdatePhase::upToDate, UpdateFailure::none, "2.3.0"}},
            {"an older release",
             text (feedOffering ("2.2.0")),
             {},
             {UpdatePhase::upToDate, UpdateFailure::none, "2.2.0"}},
            {"installed withdrawn, 2.2.9 selected",
             text (feed ({withdrawnInstalled(), releaseRecord ("2.2.9")},
                         {selection ("macos", "x86_64", releaseRecord ("2.2.9"))})),
             skipped,
             {UpdatePhase::replacementAvailable, UpdateFailure::none, "2.2.9"}},
            {"installed withdrawn, nothing selected",
             text (feed ({withdrawnInstalled()}, {})),
             {},
             {UpdatePhase::withdrawnNoReplacement, UpdateFailure::none, ""}},
            {"minOs of one number",
             offeringChanged ("2.4.0", [] (const juce::var& f) { set (f["selections"][0]["current"], "minOs", "11"); }),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::invalidMinOs, ""}},
            {"minOs above the system",
             offeringChanged ("2.4.0", [] (const juce::var& f) { set (firstRecord (f), "minOs", "15.0"); }),
             {},
             {UpdatePhase::noUpdateAvailable, UpdateFailure::none, ""}},
            {"minOs equal to the system",
             offeringChanged ("2.4.0", [] (const juce::var& f) { set (firstRecord (f), "minOs", "14.4.0"); }),
             {},
             {UpdatePhase::updateAvailable, UpdateFailure::none, "2.4.0"}},
            {"a sixth root member",
             offeringChanged ("2.4.0", [] (const juce::var& f) { set (f, "comment", "hi"); }),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::invalidFeed, ""}},
            {"an extra record member",
             offeringChanged ("2.4.0", [] (const juce::var& f) { set (firstRecord (f), "comment", "hi"); }),
             {},
             {UpdatePhase::updateAvailable, UpdateFailure::none, "2.4.0"}},
            {"schemaVersion 1.0",
             offeringChanged ("2.4.0", [] (const juce::var& f) { set (f, "schemaVersion", 1.0); }),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::invalidFeed, ""}},
            {"schemaVersion 2",
             offeringChanged ("2.4.0", [] (const juce::var& f) { set (f, "schemaVersion", 2); }),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::unsupportedSchema, ""}},
            {"artifacts as an object",
             offeringChanged ("2.4.0", [] (const juce::var& f) { set (f, "artifacts", object ({})); }),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::invalidFeed, ""}},
            {"an unnotarised macOS record of another arch",
             text (feed ({releaseRecord ("2.4.0"),
                          []
                          {
                              // The installation uses the x86_64 selection, yet this arm64 record
                              // still fails the check: records are validated even when they are
                              // not the ones to be offered.
                              auto r = releaseRecord ("2.4.0", "macos", "arm64");
                              set (r, "notarized", false);
                              return r;
                          }()},
                         {selection ("macos", "x86_64", releaseRecord ("2.4.0"))})),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::invalidFeed, ""}},
            {"two universal selections",
             text (feed ({releaseRecord ("2.4.0", "macos", "universal")},
                         {selection ("macos", "universal", releaseRecord ("2.4.0", "macos", "universal")),
                          selection ("macos", "universal", releaseRecord ("2.4.0", "macos", "universal"))})),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::invalidFeed, ""}},
            {"x86_64 beats universal",
             text (feed ({}, {selection ("macos", "x86_64", releaseRecord ("2.4.0")),
                              selection ("macos", "universal", releaseRecord ("2.5.0", "macos", "universal"))})),
             {},
             {UpdatePhase::updateAvailable, UpdateFailure::none, "2.4.0"}},
            {"only a Windows selection",
             text (feed ({}, {selection ("windows", "x64", releaseRecord ("2.4.0", "windows", "x64"))})),
             {},
             {UpdatePhase::noUpdateAvailable, UpdateFailure::none, ""}},
            {"a selected pre-release",
             text (feed ({}, {selection ("macos", "x86_64", releaseRecord ("2.4.0-beta.1"))})),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::invalidFeed, ""}},
            {"url naming another version",
             offeringChanged (
                 "2.4.0",
                 [] (const juce::var& f)
                 {
                     // The version changes in the artifact and in the selection alike, so those
                     // two agree and only the url is left naming a different version.
                     set (firstRecord (f), "semver", "2.4.1");
                     set (f["selections"][0]["current"], "semver", "2.4.1");
                 }),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::invalidFeed, ""}},
            {"sizeBytes 0",
             offeringChanged ("2.4.0", [] (const juce::var& f) { set (firstRecord (f), "sizeBytes", 0); }),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::invalidFeed, ""}},
            {"withdrawnAt null",
             offeringChanged ("2.4.0", [] (const juce::var& f) { set (firstRecord (f), "withdrawnAt", juce::var()); }),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::invalidFeed, ""}},
            {"upper-case sha256",
             offeringChanged ("2.4.0", [] (const juce::var& f)
                              { set (firstRecord (f), "sha256", juce::String::repeatedString ("0F", 32)); }),
             {},
             {UpdatePhase::checkFailed, UpdateFailure::invalidFeed, ""}},
            {"no sizeBytes",
             offeringChanged ("2.4.0", [] (const juce::var& f)
                              { f["artifacts"][0].getDynamicObject()->removeProperty ("sizeBytes"); }),
             {},
             {UpdatePhase::noUpdateAvailable, UpdateFailure::none, ""}},
            {"4294967297 bytes",
             offeringChanged ("2.4.0", [] (const juce::var& f)
                              { set (firstRecord (f), "sizeBytes", (juce::int64)4294967297LL); }),
             {},
             {UpdatePhase::noUpdateAvailable, UpdateFailure::none, ""}},
        };

    // The cases share no state: each decision starts from a new configuration and from its own
    // persisted state.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The minOs cases depend on this system version: "15.0" lies above 14.4.0 and rules the
        // release out, while "14.4.0" is equal and still allows it.
        const auto decided = decide (c.feed, running (macConfiguration(), {14, 4, 0}), c.persisted);
        EXPECT_EQ (decided.phase, c.expected.phase);
        EXPECT_EQ (decided.failure, c.expected.failure);
        EXPECT_EQ (decided.offered, c.expected.offered);
    }
}

// A feed without any Linux entry is an ordinary answer and not a fault, so the phase is
// noUpdateAvailable with no failure. The universal selection without a release is accepted as
// well, since the feed still parses and evaluates.
TEST (ReleaseSelectionTest, ALinuxInstallationIsOfferedNothingByAMacAndWindowsFeed)
{
    const auto document =
        feed ({releaseRecord ("2.4.0"), releaseRecord ("2.4.0", "windows", "x64")},
              {selection ("macos", "x86_64", releaseRecord ("2.4.0")), selection ("macos", "universal", juce::var()),
               selection ("windows", "x64", releaseRecord ("2.4.0", "windows", "x64"))});
    const auto onLinux = running (plinkhaus::updater::orluneProductConfiguration ("releases.test"), {6, 1, 0});
    // The configuration brings its own platform. On any other platform the expectations below
    // would not be about Linux, so the test stops here.
    ASSERT_EQ (onLinux.platform, plinkhaus::updater::Platform::linuxDesktop);

    const auto decided = decide (text (document), onLinux);
    EXPECT_EQ (decided.phase, UpdatePhase::noUpdateAvailable);
    EXPECT_EQ (decided.failure, UpdateFailure::none);
    EXPECT_EQ (decided.offered, "");

    // Without a known system version no feed is evaluated.
    auto unknown = onLinux;
    // Works on a copy, and the system version is the only difference from the decision above.
    unknown.runningOsVersion.reset();
    // The same feed was evaluated without a failure a moment ago, so this one comes from the
    // missing version alone.
    EXPECT_EQ (decide (text (document), unknown).failure, UpdateFailure::osVersionUnknown);
}
