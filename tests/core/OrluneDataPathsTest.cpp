#include "core/OrluneDataPaths.h"

#include "support/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

namespace
{
using orlune::OrluneDataPaths;

// The test run points the XDG variables into its own home, so each case sets its variable.
TEST (OrluneDataPaths, XdgPlacesFollowTheirVariableWithTheHomeFallback)
{
    struct Place
    {
        const char* variable;
        const char* homeFallback;
        const char* inside;
        juce::File (*get)();
    };
    const Place places[] = {
        {"XDG_DATA_HOME", ".local/share", "ORLUNE/ORLUNE", &OrluneDataPaths::getDataRoot},
        {"XDG_CONFIG_HOME", ".config", "Orlune/ORLUNE.ui", &OrluneDataPaths::getGlobalUiSettingsFile},
        {"XDG_CACHE_HOME", ".cache", "ORLUNE/CommunityDownloads", &OrluneDataPaths::getCommunityDownloadsDir},
    };
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    for (const auto& place : places)
    {
        const auto fallback = home.getChildFile (place.homeFallback).getChildFile (place.inside);
        const std::pair<const char*, juce::File> cases[] = {
            {"/srv/xdg", juce::File ("/srv/xdg").getChildFile (place.inside)},
            {nullptr, fallback},
            {"", fallback},
            {"relative/path", fallback},
            {"~/xdg", fallback},
            {"~", fallback},
        };
        for (const auto& [value, expected] : cases)
        {
            const orlune::test::ScopedEnvironmentVariable scope (place.variable, value);
            EXPECT_EQ (place.get(), expected) << place.variable << "=" << (value ? value : "(unset)");
        }
    }

    EXPECT_EQ (OrluneDataPaths::getUserPresetsDir().getFileName(), "Presets");
    EXPECT_EQ (OrluneDataPaths::getCommunityPresetsDir().getParentDirectory(), OrluneDataPaths::getDataRoot());
}

// The factory library is the one installed with the program, beside its folder, whatever the
// user's data folders are; nothing of it is under the user's data.
TEST (OrluneDataPaths, TheFactoryLibraryIsFoundBesideTheProgram)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/bin/orlune", "/usr/share/orlune/FactoryPresets"},
        {"/usr/local/bin/orlune", "/usr/local/share/orlune/FactoryPresets"},
        {"/opt/my apps/bin/orlune", "/opt/my apps/share/orlune/FactoryPresets"},
        // The build's app, whose copy of the library the build lays out the same way.
        {"/src/build/Orlune_artefacts/Release/Standalone/ORLUNE", "/src/build/Orlune_artefacts/Release/share/orlune/FactoryPresets"},
    };
    for (const auto& [program, library] : cases)
        EXPECT_EQ (OrluneDataPaths::factoryPresetsDirBeside (juce::File (program)), juce::File (library)) << program;

    const orlune::test::ScopedEnvironmentVariable data ("XDG_DATA_HOME", "/srv/xdg");
    const auto running = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    EXPECT_EQ (OrluneDataPaths::getFactoryPresetsDir(), OrluneDataPaths::factoryPresetsDirBeside (running));
    EXPECT_FALSE (OrluneDataPaths::getFactoryPresetsDir().isAChildOf (OrluneDataPaths::getDataRoot()));
}
} // namespace
