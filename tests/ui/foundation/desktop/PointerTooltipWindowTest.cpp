// The app's tooltip window is there while the pointer is over a window of the app, and goes
// (with its eight-times-a-second asking where the pointer is) while the pointer is elsewhere.
#include "ui/foundation/desktop/PointerTooltipWindow.h"

#include "ui/support/HeadlessWindow.h"

#include <gtest/gtest.h>

namespace
{
TEST (PointerTooltipWindowTest, IsThereOnlyWhileThePointerIsOverAWindowOfTheApp)
{
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (200, 150, 300, 200);
    juce::Label child ("child", "tip");
    child.setBounds (20, 20, 100, 40);
    window.addAndMakeVisible (child);
    window.addToDesktop (0);
    window.setVisible (true);

    OrluneUI::PointerTooltipWindow tips (nullptr, 700);
    EXPECT_EQ (tips.getWindow(), nullptr) << "before the pointer came";

    struct Step
    {
        juce::Point<float> to; // window coordinates
        bool windowThere;
        const char* what;
    };
    const Step steps[] = {
        {{10.0f, 10.0f}, true, "entered the window"},
        {{40.0f, 30.0f}, true, "onto a child"},
        {{200.0f, 150.0f}, true, "off the child, still in the window"},
        {{-60.0f, 50.0f}, false, "left the window to the left"},
        {{150.0f, 100.0f}, true, "back in"},
        {{150.0f, 400.0f}, false, "left below"},
    };
    for (const auto& step : steps)
    {
        window.movePointerTo (step.to);
        EXPECT_EQ (tips.getWindow() != nullptr, step.windowThere) << step.what;
    }
}
} // namespace
