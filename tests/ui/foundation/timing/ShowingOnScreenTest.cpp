// Whether a component shows: up to a window on the desktop that is not minimised, the window's
// answer kept for a second.
#include "ui/foundation/timing/ShowingOnScreen.h"
#include "ui/support/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct WindowWithChild : orlune::test::ui::HeadlessWindow
{
    WindowWithChild()
    {
        setBounds (0, 0, 200, 100);
        addAndMakeVisible (child);
        child.setBounds (10, 10, 50, 50);
        addToDesktop (0);
        setVisible (true);
    }
    juce::Component child;
};

// A minimised window's answer belongs to that window: the windows opened after it closes (in
// memory the closed one's peer may well be reused at once) show, though the answer is younger
// than its second.
TEST (ShowingOnScreen, AClosedMinimisedWindowsAnswerIsNoLaterWindows)
{
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE (round);
        auto minimised = std::make_unique<WindowWithChild>();
        minimised->getPeer()->setMinimised (true);
        EXPECT_FALSE (OrluneUI::isShowingOnScreen (minimised->child, true));
        EXPECT_FALSE (OrluneUI::isShowingOnScreen (minimised->child)) << "the answer kept";
        minimised.reset();

        WindowWithChild next;
        EXPECT_TRUE (OrluneUI::isShowingOnScreen (next.child));
    }
}

TEST (ShowingOnScreen, AHiddenParentOrNoWindowHidesIt)
{
    WindowWithChild window;
    EXPECT_TRUE (OrluneUI::isShowingOnScreen (window.child));
    window.child.setVisible (false);
    EXPECT_FALSE (OrluneUI::isShowingOnScreen (window.child));

    juce::Component loose, inner;
    loose.addAndMakeVisible (inner);
    loose.setVisible (true);
    EXPECT_FALSE (OrluneUI::isShowingOnScreen (inner)) << "no window above it";
}
} // namespace
