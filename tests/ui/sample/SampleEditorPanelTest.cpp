/*
 * Drives a SampleEditorPanel without real input: tests read its members directly and call handlers
 * such as keyPressed, buttonClicked and timerCallback themselves. The panel holds the active slot
 * and the snap state and passes both on to its two bays and the dock, so many tests change one
 * place and read the other three. Clicks sent with triggerClick arrive later as messages, and
 * those tests pump the message loop until the effect shows. Each test builds its own panel, sized
 * but not yet opened.
 */
#include "ui/sample/SampleEditorFixture.h"

#include "support/MessagePump.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/sample/SampleEditorPanel.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace sample_editor_panel_test
{
class SampleEditorPanelTest : public orlune::test::ui::SampleEditorFixture
{
protected:
    // setSize lays the panel out synchronously, so bounds can be read right after this returns.
    // The defaults are the size for which the exact rectangles in the layout test hold. A test
    // that needs the active slot, the timer or focus must call open() itself.
    std::unique_ptr<SampleEditorPanel> makePanel (int width = 1060, int height = 670)
    {
        auto panel = std::make_unique<SampleEditorPanel> (*processor, tree());
        panel->setSize (width, height);
        return panel;
    }
};

TEST_F (SampleEditorPanelTest, LaysOutTheHeaderBaysAndDockAtThePageSize)
{
    auto panel = makePanel();
    auto& p = *panel;
    EXPECT_EQ (p.samplerButton.getBounds(), juce::Rectangle<int> (20, 20, 108, 30));
    EXPECT_EQ (p.oscAButton.getBounds(), juce::Rectangle<int> (672, 20, 66, 30));
    EXPECT_EQ (p.oscBButton.getBounds(), juce::Rectangle<int> (748, 20, 66, 30));
    EXPECT_EQ (p.snapZeroToggle.getBounds(), juce::Rectangle<int> (832, 20, 102, 30));
    EXPECT_EQ (p.fitButton.getBounds(), juce::Rectangle<int> (944, 20, 50, 30));
    EXPECT_EQ (p.closeButton.getBounds(), juce::Rectangle<int> (1006, 20, 34, 30));
    EXPECT_EQ (p.helpHotspot->getBounds(), juce::Rectangle<int> (622, 23, 24, 24));
    // The collapsed dock ends at 1008 + 34 = 1042, 18 px short of the panel's right edge, and the
    // bays end at 998, leaving a gap of 10. Down the page, 276 + 10 + 276 = 562 makes the two bays
    // exactly as tall as the dock.
    EXPECT_EQ (p.advancedDock.getBounds(), juce::Rectangle<int> (1008, 68, 34, 562));
    EXPECT_EQ (p.bayA.getBounds(), juce::Rectangle<int> (18, 68, 980, 276));
    EXPECT_EQ (p.bayB.getBounds(), juce::Rectangle<int> (18, 354, 980, 276));

    // Expanding must lay the page out again without a setSize. The dock grows leftwards by 252 -
    // 34 = 218 px with its right edge still at 1042, and both bays lose the same 218 px, so the
    // gap of 10 stays.
    p.advancedDock.setCollapsed (false);
    EXPECT_EQ (p.advancedDock.getBounds(), juce::Rectangle<int> (790, 68, 252, 562));
    EXPECT_EQ (p.bayA.getBounds(), juce::Rectangle<int> (18, 68, 762, 276));
    EXPECT_EQ (p.bayB.getBounds(), juce::Rectangle<int> (18, 354, 762, 276));

    // Narrow and short panels: the hotspot loses its room, the body its height.
    p.setSize (542, 670);
    // 542 and 543 sit on either side of the limit, so a shift of one pixel in the room calculation
    // fails one of the two checks.
    EXPECT_TRUE (p.helpHotspot->getBounds().isEmpty());
    p.setSize (543, 670);
    EXPECT_FALSE (p.helpHotspot->getBounds().isEmpty());
    // The body starts at 68 and stops 40 above the bottom edge, so a height of 108 leaves exactly
    // 0 for bays and dock while the header keeps its place.
    p.setSize (1060, 108);
    EXPECT_EQ (p.bayA.getHeight(), 0);
    EXPECT_EQ (p.bayB.getHeight(), 0);
    EXPECT_EQ (p.advancedDock.getHeight(), 0);
    EXPECT_EQ (p.samplerButton.getBounds(), juce::Rectangle<int> (20, 20, 108, 30));
    // Here the margins alone are larger than the panel in both directions, yet no child may end up
    // with a negative size.
    p.setSize (10, 10);
    for (auto* child : p.getChildren())
        EXPECT_GE (juce::jmin (child->getWidth(), child->getHeight()), 0);
}

// Below 623 px the title has no room; at 623 it does.
TEST_F (SampleEditorPanelTest, DrawsTheTitleOnlyWhenItHasRoom)
{
    for (const auto& [width, drawn] : {std::pair{622, false}, std::pair{700, true}})
    {
        SCOPED_TRACE (width);
        auto panel = makePanel (width, 300);
        // With all children hidden, the picture holds just what the panel itself paints, so a
        // button or bay can't be counted as title ink.
        panel->helpHotspot->setVisible (false);
        for (auto* child : panel->getChildren())
            child->setVisible (false);
        const auto picture = orlune::test::ui::paintToImage (*panel);
        // The plate's fill changes only downwards: ink is what differs from the row's left end.
        int ink = 0;
        // The sampled strip begins at x 150, past the sampler button's right edge at 128. Each
        // pixel is compared with x 140 of its own row, which cancels the vertical shading. More
        // than 10 differing pixels out of 22 x 80 count as a title.
        for (int y = 18; y < 40; ++y)
            for (int x = 150; x < 230; ++x)
                ink += orlune::test::ui::colourDistance (picture.getPixelAt (x, y), picture.getPixelAt (140, y)) > 40;
        EXPECT_EQ (ink > 10, drawn) << ink;
    }
}

TEST_F (SampleEditorPanelTest, OpenClampsTheSlotAndStartsClosedDockRefreshesAndTimer)
{
    auto panel = makePanel();
    // Values outside 1 to 2 go to the nearer end: 0 and -3 become 1, 7 becomes 2. The same panel
    // is reused, so later passes also cover open() on a panel that is already showing.
    for (const auto& [asked, expected] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{7, 2}, std::pair{2, 2}})
    {
        SCOPED_TRACE (asked);
        // Dock and names are put into a wrong state first. Without this, the checks after open()
        // could pass on what the previous pass left behind.
        panel->advancedDock.setCollapsed (false);
        panel->bayA.slotState.displayName = panel->bayB.slotState.displayName = "stale";
        panel->open (asked);
        EXPECT_TRUE (panel->isVisible());
        EXPECT_EQ (panel->getActiveSlot(), expected);
        EXPECT_EQ (panel->advancedDock.slot, expected);
        EXPECT_TRUE (panel->advancedDock.collapsed);
        EXPECT_EQ (panel->advancedDock.getWidth(), 34);
        EXPECT_NE (panel->bayA.slotState.displayName, "stale");
        EXPECT_NE (panel->bayB.slotState.displayName, "stale");
        EXPECT_TRUE (panel->isTimerRunning());
        // Integer division gives 55 ms, roughly 18 refreshes a second.
        EXPECT_EQ (panel->getTimerInterval(), 1000 / 18);
        EXPECT_EQ (panel->bayA.active, expected == 1);
        EXPECT_EQ (panel->bayB.active, expected == 2);
    }

    // Each tick refreshes both bays and the dock.
    panel->bayA.slotState.displayName = panel->bayB.slotState.displayName = "stale";
    panel->advancedDock.slotState.displayName = "stale";
    // Called directly, so the test needs no waiting. No messages are pumped since the names were
    // spoiled, which means this one call must have refreshed all three.
    panel->timerCallback();
    EXPECT_NE (panel->bayA.slotState.displayName, "stale");
    EXPECT_NE (panel->bayB.slotState.displayName, "stale");
    EXPECT_NE (panel->advancedDock.slotState.displayName, "stale");
}

// Opened inside a window, the popup comes to the front of its siblings and takes the keys.
TEST_F (SampleEditorPanelTest, OpenBringsThePopupToTheFrontWithTheKeyboardFocus)
{
    // JUCE gives keyboard focus only to a component that is showing, so the panel needs a visible
    // parent on the desktop here.
    orlune::test::ui::HeadlessWindow window;
    window.setBounds (0, 0, 1100, 700);
    window.addToDesktop (0);
    window.setVisible (true);
    auto panel = makePanel();
    juce::Component sibling;
    window.addAndMakeVisible (*panel);
    window.addAndMakeVisible (sibling);
    sibling.setWantsKeyboardFocus (true);
    // The sibling was added last and so lies in front, and it now asks for the focus. Both things
    // checked below therefore have to be brought about by open().
    sibling.grabKeyboardFocus();

    panel->open (2);
    // The highest child index is the frontmost component.
    EXPECT_EQ (window.getIndexOfChildComponent (panel.get()), window.getNumChildComponents() - 1);
    EXPECT_TRUE (panel->hasKeyboardFocus (false));
    // The window doesn't own the panel, the unique_ptr does, so it is detached while both still
    // exist.
    window.removeChildComponent (panel.get());
}

TEST_F (SampleEditorPanelTest, KeysAndSlotButtonsSelectWithoutToggling)
{
    auto panel = makePanel();
    panel->open (1);

    EXPECT_TRUE (panel->keyPressed (juce::KeyPress ('b', {}, 'b')));
    EXPECT_EQ (panel->getActiveSlot(), 2);
    EXPECT_TRUE (panel->oscBButton.getToggleState());
    EXPECT_FALSE (panel->oscAButton.getToggleState());
    EXPECT_TRUE (panel->bayB.active);
    EXPECT_FALSE (panel->bayA.active);
    EXPECT_EQ (panel->advancedDock.slot, 2);
    // A second B, this time with shift, is still handled and leaves slot 2 selected.
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress ('B', juce::ModifierKeys::shiftModifier, 'B')));
    EXPECT_EQ (panel->getActiveSlot(), 2);
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress ('a', {}, 'a')));
    EXPECT_EQ (panel->getActiveSlot(), 1);
    // A key the panel has no use for must return false, so that JUCE can offer it to the parent
    // components.
    EXPECT_FALSE (panel->keyPressed (juce::KeyPress ('z', {}, 'z')));

    // Clicking OSC A twice leaves it lit.
    int clicks = 0;
    // Both clicks are posted as messages. The counter tells the pump when the second has arrived;
    // checking straight after triggerClick would read the state from before.
    panel->oscAButton.onClick = [&clicks] { ++clicks; };
    panel->oscAButton.triggerClick();
    panel->oscAButton.triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&clicks] { return clicks == 2; }));
    EXPECT_TRUE (panel->oscAButton.getToggleState());
    EXPECT_FALSE (panel->oscBButton.getToggleState());
    EXPECT_EQ (panel->getActiveSlot(), 1);

    // The bays' and the dock's selection requests clamp too.
    panel->bayB.onSlotSelected (9);
    // 9 ends at slot 2 and the -1 below at slot 1, the same limits as in open().
    EXPECT_EQ (panel->getActiveSlot(), 2);
    panel->advancedDock.onSlotSelected (-1);
    EXPECT_EQ (panel->getActiveSlot(), 1);
}

TEST_F (SampleEditorPanelTest, SnapZeroAndFitReachBothBays)
{
    auto panel = makePanel();
    panel->open (2);
    ASSERT_TRUE (panel->snapZeroToggle.getToggleState());

    panel->snapZeroToggle.triggerClick();
    // The pump waits for the panel's own flag, and the bays and dock are then read with no further
    // wait, so the panel has to hand the new value on together with its own change.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return !panel->snapToZero; }));
    EXPECT_FALSE (panel->bayA.waveformEditor.snapToZeroCrossings);
    EXPECT_FALSE (panel->bayB.waveformEditor.snapToZeroCrossings);
    EXPECT_FALSE (panel->advancedDock.snapToZero);

    // SNAP ZERO keeps its state over a close and a new open.
    panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    panel->open (1);
    EXPECT_FALSE (panel->snapZeroToggle.getToggleState());
    EXPECT_FALSE (panel->advancedDock.snapToZero);

    // Both views are moved off the full range first, so the wait below can't be satisfied by a fit
    // that did nothing.
    for (auto* bay : {&panel->bayA, &panel->bayB})
        bay->waveformEditor.setViewRange (0.2f, 0.4f);
    // The comparison is exact on purpose: a fit sets the ends to 0 and 1, not to something close.
    const auto whole = [] (const SampleEditorBay& bay)
    { return bay.waveformEditor.getViewStart() == 0.0f && bay.waveformEditor.getViewEnd() == 1.0f; };
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress ('F', juce::ModifierKeys::shiftModifier, 'F')));
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return whole (panel->bayA) && whole (panel->bayB); }));
}

TEST_F (SampleEditorPanelTest, CloseRequestsGoToTheOwnerOrCloseThePopup)
{
    auto panel = makePanel();
    const auto escape = [] (SampleEditorPanel& p) { p.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); };
    const auto sampler = [] (SampleEditorPanel& p) { p.buttonClicked (&p.samplerButton); };
    const auto cross = [] (SampleEditorPanel& p) { p.buttonClicked (&p.closeButton); };
    // Each lambda has its own type, so they are wrapped in std::function to share one initializer
    // list. Escape, the sampler button and the cross must all behave alike.
    for (const auto& request : {std::function<void (SampleEditorPanel&)> (escape), std::function<void (SampleEditorPanel&)> (sampler),
                                std::function<void (SampleEditorPanel&)> (cross)})
    {
        int handled = 0;
        // With a handler set, the panel just reports the request. It stays visible and cancels no
        // gestures, since closing is then up to the owner.
        panel->onClose = [&handled] { ++handled; };
        panel->open (1);
        // Earlier passes have already raised this counter by closing the panel, so the checks
        // compare with a baseline instead of fixed numbers. Bay B is measured against bay A's
        // baseline, which works as long as both counters run in step.
        const int cancelled = panel->bayA.cancelledGestures;
        request (*panel);
        EXPECT_EQ (handled, 1);
        EXPECT_TRUE (panel->isVisible());
        EXPECT_EQ (panel->bayA.cancelledGestures, cancelled);

        // Without a handler the same request closes the popup itself: hidden, timer stopped, and
        // one gesture cancel sent to each bay.
        panel->onClose = nullptr;
        request (*panel);
        EXPECT_FALSE (panel->isVisible());
        EXPECT_FALSE (panel->isTimerRunning());
        EXPECT_EQ (panel->bayA.cancelledGestures, cancelled + 1);
        EXPECT_EQ (panel->bayB.cancelledGestures, cancelled + 1);
    }

    // The header buttons let go of the popup's look before it goes.
    panel->open (2);
    // JUCE components keep a pointer to their look, and debug builds assert when a LookAndFeel is
    // destroyed while still in use. The reset below runs that teardown; this pointer dangles
    // afterwards and must not be used again.
    auto* button = &panel->oscBButton;
    EXPECT_EQ (&button->getLookAndFeel(), &panel->chromeLookAndFeel);
    panel.reset();
}
} // namespace sample_editor_panel_test
