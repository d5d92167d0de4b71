// The built standalone app, started as a user starts it, in a home folder of its own on the
// test's X display: its window must come up whatever its settings file holds, and a quit must
// end it cleanly with a fresh settings file.
#include "support/WallClockLimits.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kWindowTimeout = std::chrono::seconds (90);
constexpr auto kQuitTimeout = std::chrono::seconds (30);

std::string read (const fs::path& file)
{
    std::ifstream in (file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write (const fs::path& file, const std::string& bytes)
{
    fs::create_directories (file.parent_path());
    std::ofstream (file, std::ios::binary) << bytes;
}

// Catches the errors of the X requests made while it lives, in place of Xlib's default
// handler, which ends the program: a window of the app (a menu, a tooltip) can close between
// the listing of the root's children and the reading of its properties, and a request on it
// then fails with BadWindow. Not nested; one display.
class TrappedXErrors
{
public:
    explicit TrappedXErrors (Display* d)
        : display (d)
    {
        XSync (display, False); // earlier requests' errors go to the handler they were made under
        caught() = false;
        previous = XSetErrorHandler (&record);
    }

    ~TrappedXErrors()
    {
        XSync (display, False);
        XSetErrorHandler (previous);
    }

    TrappedXErrors (const TrappedXErrors&) = delete;
    TrappedXErrors& operator= (const TrappedXErrors&) = delete;

    // Whether a request made since the trap was set, or since the last call, failed.
    bool failed()
    {
        XSync (display, False);
        return std::exchange (caught(), false);
    }

private:
    static bool& caught()
    {
        static bool any = false;
        return any;
    }

    static int record (Display*, XErrorEvent*)
    {
        caught() = true;
        return 0;
    }

    Display* display;
    XErrorHandler previous = nullptr;
};

// The value of a window's _NET_WM_PID, or 0.
long windowPid (Display* display, Window window)
{
    const Atom property = XInternAtom (display, "_NET_WM_PID", True);
    if (property == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty (display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data != nullptr)
    {
        if (format == 32 && count == 1)
            pid = (long) *reinterpret_cast<unsigned long*> (data);
        XFree (data);
    }
    return pid;
}

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
    bool operator== (const Geometry& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!= (const Geometry& other) const { return !(*this == other); }
};

std::ostream& operator<< (std::ostream& out, const Geometry& g)
{
    return out << g.width << " x " << g.height << " at (" << g.x << ", " << g.y << ")";
}

// The process's mapped top-level windows (no window manager runs, so top-level windows are the
// root's children), largest first: the app's window, then its menus. A window that closes
// while it is read is left out.
std::vector<Geometry> visibleWindows (Display* display, pid_t pid)
{
    TrappedXErrors errors (display);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Geometry> found;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return found;
    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes a {};
        const bool ours = windowPid (display, children[i]) == pid;
        const bool read = ours && XGetWindowAttributes (display, children[i], &a) != 0;
        if (! errors.failed() && read && a.map_state == IsViewable)
            found.push_back ({ a.x, a.y, a.width, a.height });
    }
    if (children != nullptr)
        XFree (children);
    std::sort (found.begin(), found.end(),
               [] (const Geometry& a, const Geometry& b) { return a.width * a.height > b.width * b.height; });
    return found;
}

// The height of the process's largest mapped top-level window, or 0 when it has none.
int visibleWindowHeight (Display* display, pid_t pid)
{
    const auto windows = visibleWindows (display, pid);
    return windows.empty() ? 0 : windows.front().height;
}

// Whether a top-level window of the process is mapped on the display.
bool hasVisibleWindow (Display* display, pid_t pid)
{
    return visibleWindowHeight (display, pid) > 0;
}

// A click or key as the user's hardware would send it, through the display's test extension.
void clickAt (Display* display, int x, int y, unsigned int button)
{
    XTestFakeMotionEvent (display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent (display, button, True, CurrentTime);
    XTestFakeButtonEvent (display, button, False, CurrentTime);
    XFlush (display);
}

void pressKey (Display* display, KeySym key)
{
    const auto code = XKeysymToKeycode (display, key);
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    XFlush (display);
}

class StandaloneAppStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        display = XOpenDisplay (nullptr);
        ASSERT_NE (display, nullptr) << "the test needs an X display";
        root = fs::temp_directory_path() / ("orlune-app-start-" + std::to_string (::getpid()));
    }

    void TearDown() override
    {
        if (pid > 0)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
        if (display != nullptr)
            XCloseDisplay (display);
        std::error_code ignored;
        fs::remove_all (root, ignored);
    }

    fs::path home() const { return root / "home"; }
    fs::path settings() const { return home() / ".config/ORLUNE.settings"; }

    // Starts the app with HOME and the XDG folders in the test's own folder.
    void start()
    {
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry)
        {
            const std::string text (*entry);
            if (text.rfind ("HOME=", 0) != 0 && text.rfind ("XDG_", 0) != 0)
                variables.push_back (text);
        }
        variables.push_back ("HOME=" + home().string());
        variables.push_back ("XDG_CONFIG_HOME=" + (home() / ".config").string());
        variables.push_back ("XDG_DATA_HOME=" + (home() / ".local/share").string());
        variables.push_back ("XDG_CACHE_HOME=" + (home() / ".cache").string());
        std::vector<char*> envp;
        for (auto& variable : variables)
            envp.push_back (variable.data());
        envp.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        const auto log = (root / "app.log").string();
        posix_spawn_file_actions_addopen (&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);
        std::string program (ORLUNE_STANDALONE_APP);
        char* argv[] = { program.data(), nullptr };
        const int error = posix_spawn (&pid, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy (&actions);
        ASSERT_EQ (error, 0) << program;
    }

    // Waits for the window; fails when the app ended or never showed one.
    void expectWindow()
    {
        const auto deadline = Clock::now() + kWindowTimeout;
        while (Clock::now() < deadline)
        {
            int status = 0;
            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                pid = 0;
                FAIL() << "the app ended before its window opened (" << (WIFSIGNALED (status) ? "signal " : "status ")
                       << (WIFSIGNALED (status) ? WTERMSIG (status) : WEXITSTATUS (status)) << ")\n"
                       << read (root / "app.log");
            }
            if (hasVisibleWindow (display, pid))
                return;
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
        FAIL() << "no window within " << kWindowTimeout.count() << " s\n" << read (root / "app.log");
    }

    // Waits for the window as expectWindow does; the seconds from the start until it showed.
    double secondsToWindow()
    {
        const auto started = Clock::now();
        expectWindow();
        return std::chrono::duration<double> (Clock::now() - started).count();
    }

    // What `read` gives once it has stayed the same for two and a half seconds (the audio notice
    // comes a second after the start when no device plays). A notice the app adds lengthens the
    // window once its start has run, seconds later under a sanitizer on a busy machine: the quiet
    // time scales with the build.
    template <typename Read> auto settled (Read&& read)
    {
        const auto quiet = std::chrono::milliseconds ((int)(orlune::test::wallClockLimit (2.5) * 1000.0));
        const auto deadline =
            Clock::now() + std::chrono::milliseconds ((int)(orlune::test::wallClockLimit (20.0) * 1000.0));
        auto shown = read();
        auto since = Clock::now();
        while (Clock::now() - since < quiet && Clock::now() < deadline)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            if (const auto now = read(); now != shown)
            {
                shown = now;
                since = Clock::now();
            }
        }
        return shown;
    }

    // The window's height once it has settled.
    int settledWindowHeight()
    {
        return settled ([this] { return visibleWindowHeight (display, pid); });
    }

    // Asks the app to quit as an interrupt from the terminal does, and waits for a clean end.
    void expectCleanQuit()
    {
        ASSERT_EQ (::kill (pid, SIGINT), 0);
        const auto deadline = Clock::now() + kQuitTimeout;
        int status = 0;
        while (::waitpid (pid, &status, WNOHANG) != pid)
        {
            ASSERT_TRUE (Clock::now() < deadline) << "the app did not quit";
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
        pid = 0;
        ASSERT_TRUE (WIFEXITED (status)) << read (root / "app.log");
        EXPECT_EQ (WEXITSTATUS (status), 0);
    }

    // The app's window once its place and size have stayed the same for two and a half seconds.
    Geometry settledWindow()
    {
        return settled ([this] { return mainWindow(); });
    }

    Geometry mainWindow()
    {
        const auto windows = visibleWindows (display, pid);
        return windows.empty() ? Geometry() : windows.front();
    }

    // Waits for `condition`, polling, for at most `limit`.
    template <typename Condition> bool waitFor (Condition&& condition, std::chrono::seconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (!condition())
        {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
        }
        return true;
    }

    Display* display = nullptr;
    fs::path root;
    pid_t pid = 0;
};

// Files that kept the window from ever opening: JUCE's reader looped at ~100 % CPU on the
// first, overflowed its stack on the second. Each is kept aside as it was, the window opens
// with a notice strip of 30 px for each file set aside, and the quit writes a fresh file with
// the window's place.
TEST_F (StandaloneAppStart, TheWindowOpensWhateverTheSettingsFileHolds)
{
    const std::string nested = [] {
        std::string text;
        for (int i = 0; i < 100000; ++i)
            text += "<a>";
        for (int i = 0; i < 100000; ++i)
            text += "</a>";
        return text;
    }();
    const struct
    {
        const char* name;
        std::string bytes;
        bool interfaceFileToo;
    } cases[] = {
        { "an instruction then text",
          "<?xml version=\"1.0\"?>\n<PROPERTIES><?note x?>text<VALUE name=\"x\" val=\"2\"/></PROPERTIES>", false },
        { "100,000 nested elements", "<PROPERTIES>" + nested + "</PROPERTIES>", false },
        { "invalid UTF-8", "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"x\" val=\"\xc3\x28\xff\"/></PROPERTIES>",
          true },
        { "empty", "", false },
    };

    fs::create_directories (home());
    start();
    expectWindow();
    const int plainHeight = settledWindowHeight();
    expectCleanQuit();
    if (HasFatalFailure())
        return;

    const auto interfaceFile = home() / ".config/Orlune/ORLUNE.ui";
    for (const auto& [name, bytes, interfaceFileToo] : cases)
    {
        SCOPED_TRACE (name);
        fs::remove_all (root);
        write (settings(), bytes);
        if (interfaceFileToo)
            write (interfaceFile, bytes);

        start();
        expectWindow();
        EXPECT_EQ (settledWindowHeight(), plainHeight + (interfaceFileToo ? 60 : 30)) << read (root / "app.log");
        EXPECT_EQ (read (home() / ".config/ORLUNE.settings.damaged"), bytes);
        if (interfaceFileToo)
            EXPECT_EQ (read (home() / ".config/Orlune/ORLUNE.ui.damaged"), bytes);
        expectCleanQuit();
        EXPECT_NE (read (settings()).find ("name=\"windowX\""), std::string::npos) << read (settings());
        EXPECT_EQ (read (home() / ".config/ORLUNE.settings.damaged"), bytes) << "the damaged copy is never written";
        if (HasFatalFailure())
            return;
    }
}

// A value of 100,000 escaped elements (a 1.9 MB file) passed the check, and JUCE's reader then
// held every start for 26 s before the window showed. The file is kept aside at once: the
// window opens as fast as it does with no settings file at all.
TEST_F (StandaloneAppStart, AValueThatWouldStallTheReaderIsKeptAsideAtOnce)
{
    std::string escaped;
    for (int i = 0; i < 100000; ++i)
        escaped += "&lt;a&gt;&lt;/a&gt;";
    const std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                              "  <VALUE name=\"windowX\" val=\"7\"/>\n  <VALUE name=\"filterState\" val=\""
                              + escaped + "\"/>\n</PROPERTIES>\n";

    fs::create_directories (home());
    start();
    const double withoutFile = secondsToWindow();
    expectCleanQuit();
    if (HasFatalFailure())
        return;

    fs::remove_all (root);
    write (settings(), bytes);
    start();
    const double withFile = secondsToWindow();
    std::cout << "window after " << withoutFile << " s without settings, " << withFile << " s with the file\n";
    // The reader that stalls on such a value holds the start for about half a minute; a busy
    // machine can make one start seconds slower than the other without any such stall, so the
    // margin grows with the start it is compared with.
    EXPECT_LT (withFile, 2.0 * withoutFile + 5.0);
    EXPECT_EQ (read (home() / ".config/ORLUNE.settings.damaged"), bytes);
    expectCleanQuit();
    EXPECT_NE (read (settings()).find ("name=\"windowX\""), std::string::npos);
    EXPECT_EQ (read (settings()).find ("&lt;a&gt;"), std::string::npos);
}

TEST_F (StandaloneAppStart, AnIntactFileIsKeptAndReadByTheWindow)
{
    // The window's place and the input's mute (on by default) come from the file, and the quit
    // writes them back as they were read.
    write (settings(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                       "  <VALUE name=\"windowX\" val=\"7\"/>\n  <VALUE name=\"windowY\" val=\"9\"/>\n"
                       "  <VALUE name=\"shouldMuteInput\" val=\"0\"/>\n</PROPERTIES>\n");
    start();
    expectWindow();
    expectCleanQuit();
    EXPECT_FALSE (fs::exists (home() / ".config/ORLUNE.settings.damaged"));
    const auto written = read (settings());
    EXPECT_NE (written.find ("name=\"shouldMuteInput\" val=\"0\""), std::string::npos) << written;
    EXPECT_NE (written.find ("name=\"windowX\" val=\"7\""), std::string::npos) << written;
}

// A scale chosen in the app grows its window about its top-left corner; on the 1920 x 1200 test
// display a window at (289, 170) then ran off the screen at 125 % (1677 x 1068, its master
// column and keyboard cut). It moves so that as much of it as fits lies on the screen, its size
// the logical size times the scale. The scale is chosen in the master column's menu (right
// click, then the keyboard from its last item: 200 %, 175 %, 150 %, 125 %).
TEST_F (StandaloneAppStart, AChosenScaleKeepsTheWindowOnTheScreen)
{
    XTestGrabControl (display, True);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE (XTestQueryExtension (display, &event, &error, &major, &minor)) << "the display has no XTEST";
    const struct
    {
        const char* name;
        double scale;
        int upKeys;
    } cases[] = { { "125 %", 1.25, 4 }, { "150 %", 1.5, 3 } };
    const int screenWidth = DisplayWidth (display, DefaultScreen (display));
    const int screenHeight = DisplayHeight (display, DefaultScreen (display));
    ASSERT_EQ (screenWidth, 1920);
    ASSERT_EQ (screenHeight, 1200);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fs::remove_all (root);
        write (settings(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                           "  <VALUE name=\"windowX\" val=\"289\"/>\n  <VALUE name=\"windowY\" val=\"170\"/>\n"
                           "</PROPERTIES>\n");
        // No welcome card over the page: a click beside it would close it.
        write (home() / ".config/Orlune/ORLUNE.ui", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
                                                    "  <VALUE name=\"onboarding.enabled.v1\" val=\"0\"/>\n</PROPERTIES>\n");
        start();
        expectWindow();
        if (HasFatalFailure())
            return;
        const auto before = settledWindow();
        ASSERT_EQ (before.x, 289) << before;
        ASSERT_EQ (before.y, 170) << before;
        // Around the editor (1340 x 832 at 100 %, the macro dock open): the window's notices.
        const int aroundWidth = before.width - 1340, aroundHeight = before.height - 832;

        // The master column runs down the editor's right side, right of the macro dock.
        const int columnX = before.x + before.width - 45, columnY = before.y + before.height / 2;
        clickAt (display, columnX, columnY, 1);
        clickAt (display, columnX, columnY, 3);
        ASSERT_TRUE (waitFor ([&] { return visibleWindows (display, pid).size() >= 2; }, std::chrono::seconds (20)))
            << "the master column's menu";
        for (int i = 0; i < c.upKeys; ++i)
            pressKey (display, XK_Up);
        pressKey (display, XK_Return);

        const int width = aroundWidth + (int) std::lround (1340 * c.scale);
        const int height = aroundHeight + (int) std::lround (832 * c.scale);
        EXPECT_TRUE (waitFor ([&] { return mainWindow().width == width && mainWindow().height == height; },
                              std::chrono::seconds (20)))
            << mainWindow() << ", wanted " << width << " x " << height;
        const auto after = settledWindow();
        EXPECT_EQ (after.width, width) << "the logical size times the scale";
        EXPECT_EQ (after.height, height);
        // As much of it as fits lies on the screen: inside where it fits, its top-left corner on
        // the screen where it is larger.
        EXPECT_GE (after.x, 0) << after;
        EXPECT_GE (after.y, 0) << after;
        EXPECT_EQ (std::min (after.x + after.width, screenWidth) - after.x, std::min (after.width, screenWidth)) << after;
        EXPECT_EQ (std::min (after.y + after.height, screenHeight) - after.y, std::min (after.height, screenHeight)) << after;
        // Moved no more than it had to.
        EXPECT_EQ (after.x, std::max (0, std::min (289, screenWidth - after.width))) << after;
        EXPECT_EQ (after.y, std::max (0, std::min (170, screenHeight - after.height))) << after;
        expectCleanQuit();
        if (HasFatalFailure())
            return;
    }
}
} // namespace
