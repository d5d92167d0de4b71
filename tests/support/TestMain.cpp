#include "core/GlobalUiProps.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Points HOME and the XDG folders at a fresh temporary folder before anything asks
// for a path, so no test reads or writes the real home.
std::filesystem::path isolateHome()
{
    auto root = std::filesystem::temp_directory_path() / ("orlune-tests-" + std::to_string (::getpid()));
    std::filesystem::remove_all (root);
    for (const char* sub : { "home", "home/.config", "home/.local/share", "home/.cache" })
        std::filesystem::create_directories (root / sub);

    const auto home = (root / "home").string();
    ::setenv ("HOME", home.c_str(), 1);
    ::setenv ("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
    ::setenv ("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
    ::setenv ("XDG_CACHE_HOME", (root / "home/.cache").c_str(), 1);
    return root;
}
} // namespace

int main (int argc, char** argv)
{
    const auto root = isolateHome();
    ::testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
        // Saves what tests left in the UI settings now, into the temporary home, instead
        // of at exit after that home is gone.
        orlune::ui::releaseGlobalUiProps();
    }

    std::error_code ignored;
    std::filesystem::remove_all (root, ignored);
    return result;
}
