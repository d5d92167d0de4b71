// The main of the program that starts the built app: it runs its tests on an X display of its
// own, of a known size, whatever display it was started on. The app's window is 1342 px wide;
// on a smaller screen (a bare `xvfb-run` gives 640 x 480) JUCE moves it into view, and the
// window's place the tests read back from the settings is not the one they wrote. The server
// keeps running as its last client leaves (-noreset): one that resets then refuses the next
// test's connection while it does.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main (int argc, char** argv)
{
    constexpr const char* kOnOwnDisplay = "ORLUNE_APP_TESTS_ON_OWN_DISPLAY";
    if (std::getenv (kOnOwnDisplay) == nullptr)
    {
        char self[PATH_MAX] = {};
        if (::readlink ("/proc/self/exe", self, sizeof (self) - 1) <= 0)
        {
            std::perror ("/proc/self/exe");
            return 1;
        }
        ::setenv (kOnOwnDisplay, "1", 1);
        std::string screen = "-screen 0 1920x1200x24 -noreset";
        // The script's server picks a free display itself: programs started at once (the
        // shards of `make test` beside a sanitizer's) never race for one.
        std::string onOwnDisplay = ORLUNE_ON_OWN_DISPLAY;
        std::vector<char*> arguments {onOwnDisplay.data(), const_cast<char*> ("-s"), screen.data(), self};
        for (int i = 1; i < argc; ++i)
            arguments.push_back (argv[i]);
        arguments.push_back (nullptr);
        ::execv (onOwnDisplay.c_str(), arguments.data());
        std::perror (onOwnDisplay.c_str());
        return 1;
    }
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
