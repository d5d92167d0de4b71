// The framework's asking where the pointer is rests while the pointer is outside every window
// of the app, and runs again when it comes back.
#include "ui/foundation/desktop/DesktopPointerPoll.h"

#include "ui/support/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
TEST (DesktopPointerPollTest, AsksWhereThePointerIsOnlyWhileItIsOverAWindowOfTheApp)
{
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (200, 150, 300, 200);
    // A text field listens to every mouse event of the app, which starts the framework's asking.
    // (The pointer keeps off it: its text cursor would be set on a window this test lacks.)
    juce::TextEditor field;
    field.setBounds (200, 160, 80, 24);
    window.addAndMakeVisible (field);
    window.addToDesktop (0);
    window.setVisible (true);

    OrluneUI::DesktopPointerPoll poll (window);
    std::unique_ptr<juce::TextEditor> later;

    struct Step
    {
        const char* what;
        juce::Point<float> to; // window coordinates
        bool fieldComes;       // a text field made while the pointer is there
        bool frame;            // a frame of the window follows
        bool asking;
    };
    const Step steps[] = {
        {"entered the window", {10.0f, 10.0f}, false, false, true},
        {"further in", {40.0f, 30.0f}, false, false, true},
        {"left the window to the left", {-60.0f, 50.0f}, false, false, false},
        {"a text field came while away: the framework asks again", {-60.0f, 50.0f}, true, false, true},
        {"the window's next frame", {-60.0f, 50.0f}, false, true, false},
        {"back in", {150.0f, 100.0f}, false, false, true},
        {"a frame with the pointer in", {150.0f, 100.0f}, false, true, true},
        {"left below", {150.0f, 400.0f}, false, true, false},
    };
    for (const auto& step : steps)
    {
        window.movePointerTo (step.to);
        if (step.fieldComes)
            later = std::make_unique<juce::TextEditor>();
        if (step.frame)
            window.showFrame();
        EXPECT_EQ (OrluneUI::DesktopPointerPoll::isFrameworkPollRunning(), step.asking) << step.what;
    }
}
} // namespace
