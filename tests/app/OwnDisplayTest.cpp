// The display the app's tests run on (OwnDisplayMain.cpp) stays up between them. An X server
// started without -noreset resets as its last client leaves, and a connection asked for
// during the reset is refused: a test that opened the display right after the one before had
// closed it failed now and then, one reconnection in about seventy.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

TEST (OwnDisplay, TakesEveryConnectionRightAfterItsLastClientLeft)
{
    int refused = 0;
    for (int i = 0; i < 300; ++i)
    {
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
        {
            ++refused;
            continue;
        }
        XSync (display, False);
        XCloseDisplay (display);
    }
    EXPECT_EQ (refused, 0) << "of 300 connections, each opened as the one before closed";
}
