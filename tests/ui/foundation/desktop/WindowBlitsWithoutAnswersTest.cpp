// On a display of its own (tests/ui/CMakeLists.txt): a window's drawing reaches the screen without the window waiting for the X server's answer,
// so that each repaint is drawn and shown at once, the one after it too; a drawing the
// server has not read yet is not spoilt by the next; and a window's image, drawn into memory of
// the app's own on large pages, still reaches the screen, a drawing of the whole window too.
// GoogleTest first: the X headers' macros (None, Bool) would break its own names.
#include <gtest/gtest.h>

#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "support/MessagePump.h"
#include "ui/foundation/desktop/WindowBlitsWithoutAnswers.h"
#include "ui/support/BareXServer.h"

namespace
{
// Two halves, each of its own colour.
struct Swatch final : juce::Component
{
    juce::Colour left = juce::Colours::black, right = juce::Colours::black;
    juce::Rectangle<int> leftHalf() const { return getLocalBounds().removeFromLeft (getWidth() / 2); }
    juce::Rectangle<int> rightHalf() const { return getLocalBounds().withTrimmedLeft (getWidth() / 2); }
    void paint (juce::Graphics& g) override
    {
        g.setColour (left);
        g.fillRect (leftHalf());
        g.setColour (right);
        g.fillRect (rightHalf());
    }
};

struct ShownWindow
{
    explicit ShownWindow (juce::Rectangle<int> bounds = {40, 40, 64, 48})
    {
        orlune::test::ui::ignoreXErrorsOnABareServer();
        window.setOpaque (true);
        window.setBounds (bounds);
        window.addToDesktop (0);
        window.setVisible (true);
        peer = window.getPeer();
        handle = peer != nullptr ? (::Window) peer->getNativeHandle() : 0;
        {
            juce::XWindowSystemUtilities::ScopedXLock xLock;
            juce::X11Symbols::getInstance()->xSync (display(), False);
        }
        // Mapped, and its first drawing done.
        orlune::test::pumpMessagesFor (300);
    }
    ~ShownWindow() { window.removeFromDesktop(); }

    static ::Display* display() { return juce::XWindowSystem::getInstance()->getDisplay(); }
    int pending() const { return juce::XWindowSystem::getInstance()->getNumPaintsPendingForWindow (handle); }
    void draw (juce::Rectangle<int> area)
    {
        window.repaint (area);
        peer->performAnyPendingRepaintsNow();
    }
    // Reading the window back is a round trip: the server has handled every blit before it answers.
    std::pair<juce::uint32, juce::uint32> shown() const
    {
        const auto image = juce::createSnapshotOfNativeWindow (peer->getNativeHandle());
        if (!image.isValid())
            return {};
        const auto y = image.getHeight() / 2;
        return {image.getPixelAt (image.getWidth() / 4, y).getARGB(), image.getPixelAt (image.getWidth() * 3 / 4, y).getARGB()};
    }
    static std::pair<juce::uint32, juce::uint32> colours (juce::Colour left, juce::Colour right)
    {
        return {left.getARGB(), right.getARGB()};
    }

    Swatch window;
    juce::ComponentPeer* peer = nullptr;
    ::Window handle = 0;
};

TEST (WindowBlitsWithoutAnswersChildProcess, EachRepaintIsShownAtOnceAndHoldsOnlyTheNextFrame)
{
    ASSERT_TRUE (OrluneUI::sendWindowBlitsWithoutAnswers());
    EXPECT_TRUE (OrluneUI::sendWindowBlitsWithoutAnswers()) << "a second call";
    ShownWindow w;
    ASSERT_NE (w.peer, nullptr);

    for (auto colour : {juce::Colours::red, juce::Colours::lime, juce::Colours::blue, juce::Colours::yellow})
    {
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return w.pending() == 0; }, 200))
            << "the frame after a drawing lets the next be drawn, with no answer from the server";
        w.window.left = w.window.right = colour;
        w.draw (w.window.getLocalBounds());
        EXPECT_EQ (w.pending(), 1) << "a drawing holds the window's next frame";
        EXPECT_EQ (w.shown(), std::make_pair (colour.getARGB(), colour.getARGB())) << "each repaint is on the screen at once";
    }
}

TEST (WindowBlitsWithoutAnswersChildProcess, ADrawingTheServerHasNotReadIsNotSpoiltByTheNext)
{
    ASSERT_TRUE (OrluneUI::sendWindowBlitsWithoutAnswers());
    ShownWindow w;
    ASSERT_NE (w.peer, nullptr);
    w.draw (w.window.getLocalBounds());

    // Another client holds the server: it reads nothing of this one's until it lets go.
    auto* other = juce::X11Symbols::getInstance()->xOpenDisplay (nullptr);
    ASSERT_NE (other, nullptr);
    juce::X11Symbols::getInstance()->xGrabServer (other);
    juce::X11Symbols::getInstance()->xSync (other, False);

    // Each half in a drawing of its own: the framework draws the second where it drew the first.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return w.pending() == 0; }, 200));
    w.window.left = juce::Colours::red;
    w.draw (w.window.leftHalf());
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return w.pending() == 0; }, 200))
        << "the next frame lets the next drawing be drawn while the server has read nothing";
    w.window.right = juce::Colours::blue;
    w.draw (w.window.rightHalf());

    juce::X11Symbols::getInstance()->xUngrabServer (other);
    juce::X11Symbols::getInstance()->xSync (other, False);
    juce::X11Symbols::getInstance()->xCloseDisplay (other);
    EXPECT_EQ (w.shown(), std::make_pair (juce::Colours::red.getARGB(), juce::Colours::blue.getARGB()))
        << "the left half shows what was drawn for it";
}

// The kilobytes of the mapping at `address` that lie on large pages, from the process's own
// account of its memory; -1 where no mapping begins there.
long kilobytesOnLargePages (const char* address)
{
    std::ifstream smaps ("/proc/self/smaps");
    std::ostringstream prefix;
    prefix << std::hex << reinterpret_cast<std::uintptr_t> (address) << '-';
    const auto start = prefix.str();
    bool inside = false;
    for (std::string line; std::getline (smaps, line);)
    {
        if (line.rfind (start, 0) == 0)
            inside = true;
        else if (inside && line.rfind ("AnonHugePages:", 0) == 0)
            return std::stol (line.substr (14));
    }
    return -1;
}

bool systemGivesLargePages()
{
    std::ifstream enabled ("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline (enabled, modes);
    return !modes.empty() && modes.find ("[never]") == std::string::npos;
}

TEST (WindowBlitsWithoutAnswersChildProcess, AWindowsImageIsOnLargePagesOfTheAppsOwnAndAWholeDrawingStillShows)
{
    ASSERT_TRUE (OrluneUI::sendWindowBlitsWithoutAnswers());
    {
        ShownWindow w ({20, 20, 1280, 800});
        ASSERT_NE (w.peer, nullptr);
        const auto memory = OrluneUI::windowImageMemory();
        ASSERT_EQ (memory.size(), 1u) << "the window's image is the app's own memory";
        EXPECT_GE (memory.front().bytes, size_t (1280 * 800 * 4));

        // The whole window, four times a segment, goes in bands; then one half alone.
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return w.pending() == 0; }, 200));
        w.window.left = juce::Colours::red;
        w.window.right = juce::Colours::blue;
        w.draw (w.window.getLocalBounds());
        EXPECT_EQ (w.shown(), ShownWindow::colours (juce::Colours::red, juce::Colours::blue)) << "a whole drawing shows";
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return w.pending() == 0; }, 200));
        w.window.left = juce::Colours::lime;
        w.draw (w.window.leftHalf());
        EXPECT_EQ (w.shown(), ShownWindow::colours (juce::Colours::lime, juce::Colours::blue)) << "a repaint shows";

        if (systemGivesLargePages())
        {
            EXPECT_GE (kilobytesOnLargePages (memory.front().address), 2048)
                << "drawn whole, the image lies on at least one large page";
        }
    }
    EXPECT_TRUE (OrluneUI::windowImageMemory().empty()) << "the window gone, its image's memory is given back";
}
} // namespace
