#include "core/GlobalUiProps.h"
#include "support/IsolatedHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#endif

namespace
{
// Each suite of tests starts in an empty home, with UI settings read afresh from there: the
// settings, libraries, caches and saved files an earlier suite left are none of its. (The
// tests of one suite share what their fixture sets up there.)
class EmptyHomeForEachSuite final : public ::testing::EmptyTestEventListener
{
public:
    explicit EmptyHomeForEachSuite (std::filesystem::path homeRoot)
        : root (std::move (homeRoot))
    {
    }

    void OnTestSuiteStart (const ::testing::TestSuite&) override
    {
        orlune::ui::releaseGlobalUiProps();
        orlune::test::emptyHome (root);
    }

private:
    std::filesystem::path root;
};

// A suite named "...ChildProcess" is the other side of a test or a ctest that starts this
// program again with a filter naming it, on a display or in surroundings of its own kind. A run
// whose filter names none (the whole program, shuffled or not) leaves them out, as the shards do.
void leaveOutChildProcessSuitesUnlessNamed()
{
    auto& filter = ::testing::GTEST_FLAG (filter);
    if (filter.find ("ChildProcess") != std::string::npos)
        return;
    filter += filter.find ('-') == std::string::npos ? "-*ChildProcess.*" : ":*ChildProcess.*";
}
} // namespace

int main (int argc, char** argv)
{
    const auto root = orlune::test::isolateHome ("orlune-tests");
#if defined(__SANITIZE_ADDRESS__)
    // JUCE opens the X cursor library for the first mouse cursor it sets and closes it at
    // shutdown, which unmaps the cursor cache the library keeps: LeakSanitizer then reports that
    // cache as leaked. Keeping the library mapped until exit leaves it in the sanitizer's sight.
    dlopen ("libXcursor.so.1", RTLD_NOW | RTLD_NODELETE);
    // Mesa's GLX library and its software driver are loaded with the first OpenGL context and
    // unloaded with the last, taking the tables that still point at their allocations with them.
    if (auto* glx = dlopen ("libGLX_mesa.so.0", RTLD_NOW | RTLD_NODELETE))
    {
        char folder[4096] = {};
        if (dlinfo (glx, RTLD_DI_ORIGIN, folder) == 0)
            dlopen ((std::string (folder) + "/dri/swrast_dri.so").c_str(), RTLD_NOW | RTLD_NODELETE);
    }
#endif
    ::testing::InitGoogleTest (&argc, argv);
    leaveOutChildProcessSuitesUnlessNamed();
    ::testing::UnitTest::GetInstance()->listeners().Append (new EmptyHomeForEachSuite (root));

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
