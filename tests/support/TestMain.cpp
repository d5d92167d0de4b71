#include "core/GlobalUiProps.h"
#include "support/IsolatedHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    const auto root = orlune::test::isolateHome ("orlune-tests");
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
