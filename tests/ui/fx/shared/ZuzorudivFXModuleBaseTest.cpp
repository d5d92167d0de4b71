/*
 * Builds effect module panels on the stack against the suite's editor and checks their header
 * geometry, button callbacks, expanded view, parameter ids and painted colours. Themes are applied
 * to the editor, not to a panel, so a panel paints with whatever theme was applied last, and the
 * teardown puts the first registry row back. Picture checks paint a panel into an image and read
 * its pixels back, often against a plain spot sampled from the same picture.
 */
#include "ui/fx/rack/FxRackTestSupport.h"

#include "support/MessagePump.h"
#include "ui/foundation/colour/ColourContrast.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/fx/shared/RackColours.h"
#include "ui/fx/shared/ZuzorudivFXModuleBase.h"
#include "ui/support/HeadlessWindow.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Counts the layout passes of the expanded-view switch.
struct CountingModulePanel : Zuzorudiv::ZuzorudivFXModuleBase
{
    using ZuzorudivFXModuleBase::ZuzorudivFXModuleBase;
    void layoutControls() override { ++layouts; }
    // Setting the size may raise this too, so read it before and after a call and compare the two;
    // the absolute number says nothing.
    int layouts = 0;
};

class FXModuleBase : public orlune::test::ui::FxRackEditorSuite
{
protected:
    void TearDown() override
    {
        // GoogleTest runs this after a failed assertion as well, so a theme loop that stops early
        // still leaves the first registry row applied.
        editor->applyThemeByKey (registry()[0].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
    }
};
} // namespace

TEST_F (FXModuleBase, HeaderPlacesTitleButtonsAndHandleByItsSize)
{
    // At 600 px the three 18 px buttons start 20 px apart and the last ends at 573 + 18 = 591, 9
    // px from the right edge. The title spans x 8 to 308, and the grip's zone fills the gap up to
    // the buttons: from 310, 2 px after the title, to 530, 3 px before the bypass button at 533.
    Zuzorudiv::ZuzorudivFXModuleBase panel (*editor, "Distortion", "Distortion", 2);
    panel.setSize (600, 300);
    EXPECT_EQ (panel.titleLabel.getBounds(), juce::Rectangle<int> (8, 8, 300, 20));
    EXPECT_EQ (panel.titleLabel.getText(), "Distortion");
    EXPECT_EQ (panel.bypassButton.getBounds(), juce::Rectangle<int> (533, 9, 18, 18));
    EXPECT_EQ (panel.focusButton.getBounds(), juce::Rectangle<int> (553, 9, 18, 18));
    EXPECT_EQ (panel.removeButton.getBounds(), juce::Rectangle<int> (573, 9, 18, 18));
    EXPECT_EQ (panel.getHeaderGeometry().handleZone, juce::Rectangle<int> (310, 10, 220, 16));

    EXPECT_EQ (panel.bypassButton.getTooltip(), "Bypass this module");
    EXPECT_EQ (panel.focusButton.getTooltip(), "Focus on this module");
    EXPECT_EQ (panel.removeButton.getTooltip(), "Remove this module from the chain");
    EXPECT_TRUE (panel.bypassButton.getClickingTogglesState());
    EXPECT_FALSE (panel.focusButton.getClickingTogglesState());
    EXPECT_FALSE (panel.removeButton.getClickingTogglesState());

    // No room for a grip: 59 px right of the title, or a row under 5 px high.
    for (const auto size : {juce::Point<int> (150, 300), juce::Point<int> (600, 20)})
    {
        SCOPED_TRACE (size.toString());
        panel.setSize (size.x, size.y);
        EXPECT_TRUE (panel.getHeaderGeometry().handleZone.isEmpty());
    }
}

// The buttons only report: F and X hand over the panel, B its new toggle state.
TEST_F (FXModuleBase, ButtonsReportThroughTheirCallbacks)
{
    Zuzorudiv::ZuzorudivFXModuleBase panel (*editor, "Delay", "Delay", 0);
    panel.setSize (220, 320);
    juce::StringArray calls;
    panel.onFocusClicked = [&] (Zuzorudiv::ZuzorudivFXModuleBase* p) { calls.add (p == &panel ? "focus" : "?"); };
    panel.onRemoveClicked = [&] (Zuzorudiv::ZuzorudivFXModuleBase* p) { calls.add (p == &panel ? "remove" : "?"); };
    panel.onBypassToggled = [&] (bool on) { calls.add (on ? "bypass on" : "bypass off"); };

    // B comes twice because it toggles itself: the first click reports on, the second off.
    // triggerClick only posts a message, so no callback has run when this loop ends.
    for (auto* button : {&panel.focusButton, &panel.bypassButton, &panel.removeButton, &panel.bypassButton})
        button->triggerClick();
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return calls.size() == 4; }));
    EXPECT_EQ (calls.joinIntoString (","), "focus,bypass on,remove,bypass off");
    EXPECT_FALSE (panel.focusButton.getToggleState());
}

TEST_F (FXModuleBase, ExpandedViewSwitchesOnceAndDropsRemoveButtonAndGrip)
{
    CountingModulePanel panel (*editor, "Chorus", "Chorus", 1);
    panel.setSize (600, 300);
    const auto zone = panel.getHeaderGeometry().handleZone;
    const auto background = juce::Colour (0xff000000);
    const auto compact = orlune::test::ui::paintToImage (panel);
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (compact, zone, background, 8), 0) << "the grip is drawn";

    // Lit first, so that the switch has a highlight to clear.
    panel.setDragHandleHighlighted (true);
    const int layoutsBefore = panel.layouts;
    panel.setExpandedView (true);
    EXPECT_TRUE (panel.expandedView);
    EXPECT_FALSE (panel.dragHandleHighlighted);
    EXPECT_FALSE (panel.removeButton.isVisible());
    EXPECT_TRUE (panel.bypassButton.isVisible());
    const int layoutsAfterSwitch = panel.layouts;
    EXPECT_GT (layoutsAfterSwitch, layoutsBefore);
    panel.setExpandedView (true);
    EXPECT_EQ (panel.layouts, layoutsAfterSwitch) << "a second call changes nothing";

    // The body under the grip is the plain header row.
    const auto expanded = orlune::test::ui::paintToImage (panel);
    // One pixel near the zone's corner stands for the plain row; any remnant of the grip elsewhere
    // in the zone would differ from it.
    const auto plain = expanded.getPixelAt (zone.getX() + 2, zone.getY() + 1);
    EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (expanded, zone, plain, 8), 0);
    EXPECT_FALSE (orlune::test::ui::sameImages (compact, expanded));

    panel.setExpandedView (false);
    EXPECT_TRUE (panel.removeButton.isVisible());
}

// A resolved id is built from the lane and the lower-case id, as DIST_DRIVE in lane 2 gives
// zuzorudiv_2_dist_drive. Whatever cannot be resolved comes back unchanged, so a caller gets no
// error and has to compare the result with the input if it needs to know.
TEST_F (FXModuleBase, GlobalIdsResolveToTheLanesParameter)
{
    struct Case
    {
        const char* type;
        int lane;
        const char* id;
        const char* expected;
    };
    // Each row after the first changes one input of it: the id, the lane or the type. Lanes -1 and
    // 8 lie outside the range, DELAY_TIME is no parameter of a Distortion, and the lookup is
    // case-sensitive, so dist_drive is left as it is.
    const Case cases[] = {
        {"Distortion", 2, "DIST_DRIVE", "zuzorudiv_2_dist_drive"},
        {"Distortion", 2, "", ""},
        {"Distortion", -1, "DIST_DRIVE", "DIST_DRIVE"},
        {"Distortion", 8, "DIST_DRIVE", "DIST_DRIVE"},
        {"Distortion", 2, "DELAY_TIME", "DELAY_TIME"},
        {"Distortion", 2, "dist_drive", "dist_drive"},
        {"", 2, "DIST_DRIVE", "DIST_DRIVE"},
        {"NoSuchType", 2, "DIST_DRIVE", "DIST_DRIVE"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " lane " + juce::String (c.lane) + " " + c.id);
        const Zuzorudiv::ZuzorudivFXModuleBase panel (*editor, "T", c.type, c.lane);
        EXPECT_EQ (panel.getResolvedParamID (c.id), c.expected);
    }
}

// The light theme colours the title and the buttons from the rack colours; a dark theme
// gives the title and the unlit buttons back to the look-and-feel and lights a lit button in
// the accent.
TEST_F (FXModuleBase, TitleAndButtonsTakeTheThemesColours)
{
    Zuzorudiv::ZuzorudivFXModuleBase panel (*editor, "Reverb", "Reverb", 0);
    panel.setSize (220, 320);
    // A component passes repaint requests on only while it is visible inside a window on the
    // desktop, and this window counts those it gets.
    orlune::test::ui::HeadlessWindow window;
    window.setSize (220, 320);
    window.addAndMakeVisible (panel);
    window.addToDesktop (0);
    window.setVisible (true);
    // The light row comes first, so the dark pass has to remove the colours the light pass set. In
    // the other order the dark checks would hold without any removal.
    for (const int row : {8, 0})
    {
        const auto& descriptor = registry()[(size_t)row];
        SCOPED_TRACE (descriptor.key);
        editor->applyThemeByKey (descriptor.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        const auto& materials = panel.getActiveThemeMaterials();
        // Compares addresses, not contents: the panel must hand out the look-and-feel's own
        // materials, not an equal copy.
        EXPECT_TRUE (&materials == &PluginEditorTestAccess::lookAndFeel (*editor)->materials);
        // Painted before the colour checks, because a paint is what sets the colours of the title
        // and the buttons.
        const auto picture = orlune::test::ui::paintToImage (panel);

        const auto rack = Zuzorudiv::rackColoursFor (materials);
        const bool light = Zuzorudiv::isLightRack (materials);
        EXPECT_EQ (light, row == 8);
        EXPECT_EQ (panel.titleLabel.isColourSpecified (juce::Label::textColourId), light);
        EXPECT_EQ (panel.bypassButton.isColourSpecified (juce::TextButton::textColourOffId), light);
        EXPECT_TRUE (panel.bypassButton.isColourSpecified (juce::TextButton::textColourOnId));
        if (light)
        {
            EXPECT_EQ (panel.titleLabel.findColour (juce::Label::textColourId), rack[2]);
            EXPECT_EQ (panel.removeButton.findColour (juce::TextButton::buttonColourId),
                       rack[0].withAlpha ((juce::uint8)0xB8));
        }
        // Painting again sets the same colours, which asks for no repaint.
        const int requests = window.getRepaintRequests();
        orlune::test::ui::paintToImage (panel);
        EXPECT_EQ (window.getRepaintRequests(), requests);

        // Cut to 70 px at the start of the title, so that the sample 20 px further right lands on
        // the bare plate.
        const auto title = panel.titleLabel.getBounds().withWidth (70);
        const auto plate = picture.getPixelAt (title.getRight() + 20, title.getCentreY());
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, title, plate), 30) << "the title is drawn";
        EXPECT_GT (
            orlune::test::ui::countPixelsDifferingFrom (picture, panel.bypassButton.getBounds().reduced (4), plate, 8),
            4)
            << "the B is drawn";
    }
}

// A bypassed module's B is lit: in every dark theme (Foundry Steel included, whose stock
// on-colours matched the unlit look) its fill and its caption differ from an active module's,
// and the caption reads on the fill. The light rack keeps its own tinted lit look.
TEST_F (FXModuleBase, ABypassedModulesBDiffersFromAnActiveOnesInEveryTheme)
{
    Zuzorudiv::ZuzorudivFXModuleBase active (*editor, "Chorus", "Chorus", 0), bypassed (*editor, "Chorus", "Chorus", 1);
    // Set without a notification, so no click callback runs; apart from the lane this is all that
    // sets the two panels apart.
    bypassed.bypassButton.setToggleState (true, juce::dontSendNotification);
    for (auto* panel : {&active, &bypassed})
        panel->setSize (220, 320);
    for (const auto& row : registry())
    {
        if (!row.listedInThemeMenu)
            continue;
        SCOPED_TRACE (row.key);
        editor->applyThemeByKey (row.key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // The materials are read only after the theme is applied, as they change with it; read
        // earlier, a row would be judged by the previous theme.
        if (Zuzorudiv::isLightRack (PluginEditorTestAccess::lookAndFeel (*editor)->materials))
            continue;
        const auto on = orlune::test::ui::paintToImage (bypassed), off = orlune::test::ui::paintToImage (active);
        const auto b = bypassed.bypassButton.getBounds();
        // At 3 px from the left edge and mid height the sample lies between the outline and the
        // letter.
        const auto fillOn = on.getPixelAt (b.getX() + 3, b.getCentreY()), fillOff = off.getPixelAt (b.getX() + 3, b.getCentreY());
        EXPECT_GT (orlune::test::ui::colourDistance (fillOn, fillOff), 40) << "fill";
        const auto inkOn = orlune::test::ui::mostContrasting (on, b.reduced (5), fillOn);
        const auto inkOff = orlune::test::ui::mostContrasting (off, b.reduced (5), fillOff);
        EXPECT_GT (orlune::test::ui::colourDistance (inkOn, inkOff), 40) << "caption";
        EXPECT_GE (OrluneUI::contrastRatio (inkOn, fillOn), 3.0f) << "the lit caption reads on its fill";
    }
}

TEST_F (FXModuleBase, LightBodyShellDrawsNothingForAnEmptyArea)
{
    Zuzorudiv::ZuzorudivFXModuleBase panel (*editor, "Delay", "Delay", 0);
    auto empty = orlune::test::ui::blankImage (60, 60);
    auto drawn = orlune::test::ui::blankImage (60, 60);
    {
        juce::Graphics g (empty);
        panel.paintLightModuleBodyShell (g, {10.0f, 10.0f, 0.0f, 30.0f}, juce::Colours::cyan, false);
        juce::Graphics h (drawn);
        panel.paintLightModuleBodyShell (h, {10.0f, 10.0f, 40.0f, 40.0f}, juce::Colours::cyan, false);
    }
    EXPECT_TRUE (orlune::test::ui::sameImages (empty, orlune::test::ui::blankImage (60, 60)));
    // The area holds 40 x 40 = 1600 pixels, so more than 1000 means a filled body; a 1 px outline
    // would give only 156.
    EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (drawn, {10, 10, 40, 40}, juce::Colours::transparentBlack),
               1000);
}
