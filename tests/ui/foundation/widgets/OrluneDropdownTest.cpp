#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/widgets/OrluneDropdown.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeRegistry.h"

#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::HeadlessWindow;
using orlune::test::ui::mouseEventAt;

// Steps until an amount is within 0.003 of its target, the point where the timer stops.
int stepsToSettle (float amount, float target)
{
    int steps = 0;
    while (std::abs (amount - target) > 0.003f && steps < 1000)
    {
        amount = OrluneDropdown::easeTowards (amount, target);
        ++steps;
    }
    return steps;
}

TEST (OrluneDropdown, AmountsRiseFasterThanTheyFall)
{
    EXPECT_FLOAT_EQ (OrluneDropdown::easeTowards (0.0f, 1.0f), 0.24f);
    EXPECT_FLOAT_EQ (OrluneDropdown::easeTowards (1.0f, 0.0f), 0.82f);
    EXPECT_FLOAT_EQ (OrluneDropdown::easeTowards (0.5f, 0.5f), 0.5f);
    // A rise turned around part-way falls from where it was, at the falling rate.
    EXPECT_FLOAT_EQ (OrluneDropdown::easeTowards (0.24f, 0.0f), 0.24f * 0.82f);

    // About 350 ms up and 480 ms down at 16 ms per step.
    EXPECT_EQ (stepsToSettle (0.0f, 1.0f), 22);
    EXPECT_EQ (stepsToSettle (1.0f, 0.0f), 30);
}

TEST (OrluneDropdown, StartsAtRestWithKeyboardFocus)
{
    OrluneDropdown dropdown;
    EXPECT_EQ (dropdown.getHoverAmount(), 0.0f);
    EXPECT_EQ (dropdown.getPressAmount(), 0.0f);
    EXPECT_EQ (dropdown.getFocusAmount(), 0.0f);
    EXPECT_TRUE (dropdown.getWantsKeyboardFocus());
}

// One 16 ms animation step, as the box's timer would run it.
void step (OrluneDropdown& box)
{
    // The timer is a private base; a C-style cast reaches it, as the message loop would.
    ((juce::Timer&)box).timerCallback();
}

// Steps until the timer stops (at most 200); returns the number of steps.
int stepUntilSettled (OrluneDropdown& box)
{
    int steps = 0;
    while (box.isAnimating() && steps < 200)
    {
        step (box);
        ++steps;
    }
    return steps;
}

// A window on the (headless) desktop holding a focusable button and a dropdown.
struct DropdownWindow : HeadlessWindow
{
    DropdownWindow()
    {
        setBounds (0, 0, 400, 100);
        addAndMakeVisible (button);
        button.setBounds (10, 20, 80, 28);
        button.setWantsKeyboardFocus (true);
        addAndMakeVisible (box);
        box.setBounds (120, 20, 160, 28);
        box.addItem ("Saw", 1);
        addToDesktop (0);
        setVisible (true);
    }

    const juce::Point<float> overBox{200.0f, 34.0f};
    const juce::Point<float> away{380.0f, 90.0f};
    juce::TextButton button{"Before"};
    OrluneDropdown box;
};

TEST (OrluneDropdown, HoverRisesAndFallsStepByStepRepaintingOnlyVisibleSteps)
{
    DropdownWindow window;
    window.movePointerTo (window.overBox);
    ASSERT_TRUE (window.box.isAnimating());
    EXPECT_EQ (window.box.getHoverAmount(), 0.0f); // the event only starts the timer

    step (window.box);
    EXPECT_FLOAT_EQ (window.box.getHoverAmount(), 0.24f);

    // The last step moves the amount by less than 0.0008 and repaints nothing.
    int repaints = window.getRepaintRequests();
    EXPECT_EQ (1 + stepUntilSettled (window.box), 22);
    EXPECT_EQ (window.getRepaintRequests() - repaints, 20);
    EXPECT_NEAR (window.box.getHoverAmount(), 1.0f, 0.003f);
    EXPECT_EQ (window.box.getPressAmount(), 0.0f);

    // The fall starts where the rise settled (0.9976): its last two steps repaint nothing.
    window.movePointerTo (window.away);
    ASSERT_TRUE (window.box.isAnimating());
    repaints = window.getRepaintRequests();
    EXPECT_EQ (stepUntilSettled (window.box), 30);
    EXPECT_EQ (window.getRepaintRequests() - repaints, 28);
    EXPECT_NEAR (window.box.getHoverAmount(), 0.0f, 0.003f);
    EXPECT_GT (window.box.getHoverAmount(), 0.0f); // not snapped
}

TEST (OrluneDropdown, DisablingFreezesTheAmountsAndEnablingEasesOn)
{
    DropdownWindow window;
    window.movePointerTo (window.overBox);
    for (int i = 0; i < 3; ++i)
        step (window.box);
    const float frozen = window.box.getHoverAmount();

    window.box.setEnabled (false);
    EXPECT_FALSE (window.box.isAnimating());
    EXPECT_EQ (window.box.getHoverAmount(), frozen);

    window.box.setEnabled (true);
    ASSERT_TRUE (window.box.isAnimating());
    step (window.box);
    EXPECT_FLOAT_EQ (window.box.getHoverAmount(), OrluneDropdown::easeTowards (frozen, 1.0f));
    window.movePointerTo (window.away);
}

TEST (OrluneDropdown, BoxThatIsNotShowingNeverRunsItsTimer)
{
    OrluneDropdown box; // on no desktop
    box.setBounds (0, 0, 100, 24);
    box.mouseEnter (mouseEventAt (box, {5.0f, 5.0f}));
    box.focusGained (juce::Component::focusChangedByTabKey);
    box.mouseExit (mouseEventAt (box, {5.0f, 5.0f}));
    box.setVisible (false);
    box.setVisible (true);
    box.setEnabled (false);
    box.setEnabled (true);
    EXPECT_FALSE (box.isAnimating());

    // Hiding a shown, animating box stops it where it was.
    DropdownWindow window;
    window.movePointerTo (window.overBox);
    step (window.box);
    window.box.setVisible (false);
    EXPECT_FALSE (window.box.isAnimating());
    EXPECT_FLOAT_EQ (window.box.getHoverAmount(), 0.24f);
    window.movePointerTo (window.away);
}

TEST (OrluneDropdown, TabFocusAnimatesFocusWithoutAMouseEvent)
{
    DropdownWindow window;
    window.button.grabKeyboardFocus();
    ASSERT_TRUE (window.button.hasKeyboardFocus (false));
    ASSERT_FALSE (window.box.isAnimating());

    window.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (window.box.hasKeyboardFocus (false));
    ASSERT_TRUE (window.box.isAnimating());
    EXPECT_EQ (stepUntilSettled (window.box), 22);
    EXPECT_NEAR (window.box.getFocusAmount(), 1.0f, 0.003f);
    EXPECT_EQ (window.box.getHoverAmount(), 0.0f);
}

// The five looks of a dropdown, in the dark default theme and in the light theme.
TEST (OrluneDropdown, GalleryShowsRestHoverPressFocusAndDisabled)
{
    static const char* const captions[] = {"rest", "hover, rising", "pressed", "focused", "disabled"};
    constexpr int cellWidth = 190, rowHeight = 80;
    const size_t rows[] = {0, 8};
    juce::Image sheet (juce::Image::ARGB, 5 * cellWidth, 2 * rowHeight, true);

    for (size_t row = 0; row < 2; ++row)
    {
        const auto& descriptor = registry().at (rows[row]);
        CustomLookAndFeel lnf;
        lnf.loadTheme (descriptor);

        HeadlessWindow window;
        window.setLookAndFeel (&lnf);
        window.setBounds (0, 0, 5 * cellWidth, rowHeight);
        OrluneDropdown boxes[5];
        for (int i = 0; i < 5; ++i)
        {
            boxes[i].addItem ("Wavetable", 1);
            boxes[i].setSelectedId (1, juce::dontSendNotification);
            window.addAndMakeVisible (boxes[i]);
            boxes[i].setBounds (i * cellWidth + 15, 14, cellWidth - 30, 28);
        }
        window.addToDesktop (0);
        window.setVisible (true);

        const auto centreOf = [&boxes] (int i) { return boxes[i].getBounds().getCentre().toFloat(); };
        window.movePointerTo (centreOf (1));
        for (int i = 0; i < 4; ++i)
            step (boxes[1]);

        auto* peer = window.getPeer();
        const auto press = [&] (juce::ModifierKeys mods)
        {
            juce::Desktop::setMousePosition (centreOf (2).roundToInt());
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centreOf (2), mods,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        };
        press (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        stepUntilSettled (boxes[2]);
        EXPECT_NEAR (boxes[2].getPressAmount(), 1.0f, 0.003f);
        press ({});
        window.movePointerTo ({2.0f, 70.0f});

        boxes[3].grabKeyboardFocus();
        stepUntilSettled (boxes[3]);
        boxes[4].setEnabled (false);

        EXPECT_GT (boxes[1].getHoverAmount(), 0.5f);
        EXPECT_LT (boxes[1].getHoverAmount(), 0.9f);
        EXPECT_NEAR (boxes[3].getFocusAmount(), 1.0f, 0.003f);

        juce::Graphics g (sheet);
        g.setOrigin (0, (int)row * rowHeight);
        g.setColour (lnf.theme.background);
        g.fillRect (0, 0, 5 * cellWidth, rowHeight);
        {
            const juce::Graphics::ScopedSaveState saved (g);
            window.paintEntireComponent (g, true);
        }
        g.setFont (OrluneFonts::regular (14.0f));
        g.setColour (lnf.materials.shell.textPrimary);
        for (int i = 0; i < 5; ++i)
            g.drawText (captions[i], i * cellWidth, 50, cellWidth, 20, juce::Justification::centred);

        // A pressed box looks different from one at rest, and so does a focused one.
        const auto cell = [&] (int i)
        { return sheet.getClippedImage ({i * cellWidth + 15, (int)row * rowHeight + 14, cellWidth - 30, 28}); };
        EXPECT_FALSE (orlune::test::ui::sameImages (cell (0).createCopy(), cell (2).createCopy()));
        EXPECT_FALSE (orlune::test::ui::sameImages (cell (0).createCopy(), cell (3).createCopy()));
        window.setLookAndFeel (nullptr);
    }
    orlune::test::ui::writeToGallery (sheet, "dropdown.png");
}
} // namespace
