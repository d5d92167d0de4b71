#include "core/OrluneDataPaths.h"

#include <gtest/gtest.h>

namespace
{
// Sets XDG_DATA_HOME for one scope and puts the previous value back.
struct ScopedXdgDataHome
{
    explicit ScopedXdgDataHome (const char* value)
        : previous (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}))
    {
        if (value == nullptr)
            ::unsetenv ("XDG_DATA_HOME");
        else
            ::setenv ("XDG_DATA_HOME", value, 1);
    }
    ~ScopedXdgDataHome() { ::setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1); }

    juce::String previous;
};

TEST (OrluneDataPaths, RootFollowsXdgDataHomeWithTheHomeFallback)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto fallback = home.getChildFile (".local/share/ORLUNE/ORLUNE");

    const std::pair<const char*, juce::File> cases[] = {
        { "/srv/data", juce::File ("/srv/data/ORLUNE/ORLUNE") },
        { nullptr, fallback },
        { "", fallback },
        { "relative/path", fallback },
    };
    for (const auto& [value, expected] : cases)
    {
        const ScopedXdgDataHome scope (value);
        EXPECT_EQ (orlune::OrluneDataPaths::getDataRoot(), expected) << (value ? value : "(unset)");
    }

    EXPECT_EQ (orlune::OrluneDataPaths::getUserPresetsDir().getFileName(), "Presets");
    EXPECT_EQ (orlune::OrluneDataPaths::getCommunityPresetsDir().getParentDirectory(),
               orlune::OrluneDataPaths::getDataRoot());
}
} // namespace
