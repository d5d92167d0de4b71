/*
 * Checks the production dependencies on Linux: how a kernel release string becomes a system
 * version, and how the state root and the Downloads folder follow from HOME, XDG_CONFIG_HOME and
 * user-dirs.dirs. The folder test builds one dependencies object and asks it again after each
 * change to the environment or the disk, so the answers have to be worked out at the time of the
 * call. Its steps build on each other: folders made early on are the fallback that later cases
 * expect.
 */
#include "support/ScopedEnvironmentVariable.h"
#include "support/TempFolder.h"
#include "updater/ProductionDependencies.h"

#include <gtest/gtest.h>

using plinkhaus::updater::OsVersion;
using plinkhaus::updater::parseKernelRelease;

TEST (ProductionDependenciesTest, TheSystemVersionIsTheKernelRelease)
{
    struct Case
    {
        std::string release;
        std::optional<OsVersion> expected;
    };
    const Case cases[] = {
        {"6.1.0-18-amd64", OsVersion{6, 1, 0}},
        {"5.15.153.1-microsoft-standard-WSL2", OsVersion{5, 15, 153}},
        {"5.10", OsVersion{5, 10, 0}},
        {"6", OsVersion{6, 0, 0}},
        {"6.8.0+", OsVersion{6, 8, 0}},
        {"", std::nullopt},
        {"linux-6.1", std::nullopt},
        {"99999999999.1.0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ (parseKernelRelease (c.release), c.expected) << c.release;

    const auto running = plinkhaus::updater::productionDependencies().osVersion();
    // Stops the test here when there is no version, because the next line dereferences the
    // optional.
    ASSERT_TRUE (running);
    EXPECT_GT (running->major, 0u);
}

TEST (ProductionDependenciesTest, FoldersFollowTheUsersSettings)
{
    // Declared first so that it is destroyed last, after the variables that point into it have
    // been restored.
    orlune::test::TempFolder root;
    const auto home = root / "home";
    const auto config = root / "config";
    ASSERT_TRUE (home.createDirectory() && config.createDirectory());
    const orlune::test::ScopedEnvironmentVariable setHome ("HOME", home.getFullPathName().toRawUTF8());
    const auto dependencies = plinkhaus::updater::productionDependencies();

    {
        // Without XDG_CONFIG_HOME the state root falls back to .config under HOME. The block ends
        // this override before the variable is set to the test's own folder.
        const orlune::test::ScopedEnvironmentVariable unset ("XDG_CONFIG_HOME", nullptr);
        EXPECT_EQ (dependencies.stateRootDirectory(), home.getChildFile (".config/Plinkhaus"));
        // No Downloads folder yet: none.
        EXPECT_EQ (dependencies.downloadsDirectory(), juce::File());
        // Stays on disk for the rest of the test, where it is the fallback for entries that cannot
        // be used.
        ASSERT_TRUE (home.getChildFile ("Downloads").createDirectory());
        EXPECT_EQ (dependencies.downloadsDirectory(), home.getChildFile ("Downloads"));
    }

    const orlune::test::ScopedEnvironmentVariable setConfig ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8());
    EXPECT_EQ (dependencies.stateRootDirectory(), config.getChildFile ("Plinkhaus"));

    const auto userDirs = config.getChildFile ("user-dirs.dirs");
    const auto elsewhere = root / "Incoming";
    // "Missing" is deliberately not created: an entry naming a folder that does not exist has to
    // fall back to Downloads.
    ASSERT_TRUE (elsewhere.createDirectory() && home.getChildFile ("Fetched").createDirectory());
    struct Case
    {
        juce::String line;
        juce::File expected;
    };
    const Case cases[] = {
        {"XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"", home.getChildFile ("Fetched")},
        {"XDG_DOWNLOAD_DIR=\"" + elsewhere.getFullPathName() + "\"", elsewhere},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Missing\"", home.getChildFile ("Downloads")},
        {"XDG_DOWNLOAD_DIR=relative/path", home.getChildFile ("Downloads")},
        {"# XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"", home.getChildFile ("Downloads")},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        // The file is rewritten for each case, and the desktop entry in front shows that other
        // keys are passed over.
        ASSERT_TRUE (userDirs.replaceWithText ("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n" + c.line + "\n"));
        EXPECT_EQ (dependencies.downloadsDirectory(), c.expected);
    }

    const auto token = dependencies.makeUniqueToken();
    EXPECT_EQ (token.length(), 32);
    EXPECT_TRUE (token.containsOnly ("0123456789abcdef"));
    EXPECT_NE (token, dependencies.makeUniqueToken());
}
