/*
 * Pins the panel's geometry and painting down to the pixel. Some tests compare component bounds
 * after a layout, at full size, with extra rows or at smaller heights; others paint a button or
 * the whole panel into an image and compare it with expected colours or a reference drawing.
 * Private state is changed through ForgePanelTestAccess, and where it affects the layout,
 * resized() has to run again before anything is measured.
 */
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/forge/ForgePanelFixture.h"
#include "ui/forge/ForgeVisualizerSlot.h"
#include "ui/forge/ForgeZDomainRail.h"
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/widgets/XY_PadComponent.h"
#include "ui/panels/visualizers/MandalaVisualizer.h"

#include "ui/support/ForgePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace forge_panel_layout_test
{
using juce::Colour;
using Bounds = juce::Rectangle<int>;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::nearestDistance;
using orlune::test::ui::paintToImage;
using orlune::test::ui::pixelMatches;

// Gives the tests their suite name. The inherited processor is made once for the suite, so
// anything a test wrote to its state would reach the tests after it.
class ForgePanelLayout : public orlune::test::ui::ForgePanelFixture
{
};

// The outer margin of 10 leaves 980 px, split into a quarter, a half and a quarter: 245 + 490 +
// 245. Contents start 15 px inside a group's left edge and 35 px below its top, so the left column
// begins at (25, 45) and is 215 wide.
TEST_F (ForgePanelLayout, ThreeColumnsAt1000By600)
{
    auto panel = makePanel (1000, 600);
    auto& p = *panel;

    struct Case
    {
        juce::Component* component;
        Bounds bounds;
        const char* what;
    };
    const Case cases[] = {
        {&ForgePanelTestAccess::parentBankGroup (p), {10, 10, 245, 580}, "PARENT ZOZ BANK"},
        {&ForgePanelTestAccess::incubatorGroup (p), {255, 10, 490, 580}, "INCUBATOR"},
        {&ForgePanelTestAccess::inspectorGroup (p), {745, 10, 245, 580}, "ZOZ INSPECTOR"},
        {p.helpHotspot.get(), {960, 10, 24, 24}, "help hotspot"},
        // Left: four corner rows over the mutation row and MUTATE ALL.
        {ForgePanelTestAccess::parentPreviews (p)[0].get(), {25, 45, 112, 112}, "preview 0"},
        {ForgePanelTestAccess::parentSelectors (p)[0].get(), {142, 50, 93, 102}, "selector 0"},
        {ForgePanelTestAccess::parentPreviews (p)[1].get(), {25, 157, 112, 112}, "preview 1"},
        {ForgePanelTestAccess::parentPreviews (p)[2].get(), {25, 269, 113, 113}, "preview 2"},
        {ForgePanelTestAccess::parentSelectors (p)[3].get(), {143, 387, 92, 103}, "selector 3"},
        {&ForgePanelTestAccess::mutationAmountLabel (p), {25, 495, 91, 30}, "Mutation Amount:"},
        {&ForgePanelTestAccess::mutationAmountSlider (p), {116, 495, 124, 30}, "mutation slider"},
        {&ForgePanelTestAccess::mutateAllButton (p), {25, 540, 215, 40}, "MUTATE ALL"},
        // Middle: the pad over the rail.
        {ForgePanelTestAccess::xyPad (p).get(), {270, 45, 460, 491}, "pad"},
        {ForgePanelTestAccess::zDomainRail (p).get(), {274, 547, 452, 32}, "rail"},
        // Right, top down.
        {ForgePanelTestAccess::visualizerSlot (p).get(), {760, 45, 215, 107}, "visualizer slot"},
        {&ForgePanelTestAccess::inspectorViewport (p), {760, 167, 215, 160}, "parameter viewport"},
        {&ForgePanelTestAccess::presetNameEditor (p), {761, 328, 89, 28}, "name"},
        {&ForgePanelTestAccess::saveButton (p), {855, 328, 58, 28}, "SAVE"},
        {&ForgePanelTestAccess::loadButton (p), {917, 328, 58, 28}, "LOAD"},
        {&ForgePanelTestAccess::saveToLibraryButton (p), {760, 374, 125, 31}, "SAVE TO LIBRARY"},
        {&ForgePanelTestAccess::exportButton (p), {891, 374, 84, 31}, "EXPORT"},
        {&ForgePanelTestAccess::osc1TargetButton (p), {788, 424, 74, 21}, "OSC 1"},
        {&ForgePanelTestAccess::osc2TargetButton (p), {872, 424, 74, 21}, "OSC 2"},
        {&ForgePanelTestAccess::finishLabel (p), {760, 462, 68, 24}, "FINISH"},
        {&ForgePanelTestAccess::finishSelector (p), {828, 463, 118, 22}, "finish selector"},
        {&ForgePanelTestAccess::autoSendLabel (p), {760, 501, 90, 24}, "AUTO SEND"},
        {&ForgePanelTestAccess::autoSendLastPuckButton (p), {852, 503, 58, 20}, "LAST PUCK"},
        {&ForgePanelTestAccess::autoSendLastEditButton (p), {914, 503, 59, 20}, "LAST EDIT"},
        {&ForgePanelTestAccess::sendStatusLabel (p), {762, 542, 72, 36}, "status"},
        {&ForgePanelTestAccess::resetButton (p), {840, 548, 42, 24}, "RESET"},
        {&ForgePanelTestAccess::sendButton (p), {888, 540, 87, 40}, "SEND"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.component->getBounds(), c.bounds) << c.what;

    // The rows share the 450 px between y = 45 and the mutation row at 495. 450 / 4 is 112.5, so
    // whole pixels give 112, 112, 113 and 113 and the last row ends at 382 + 113 = 495 without a
    // gap. Previews are squares of their row's height, which is why selector 3 starts at 143 and
    // selector 0 at 142.
    const Bounds corners[] = {{25, 45, 215, 112}, {25, 157, 215, 112}, {25, 269, 215, 113}, {25, 382, 215, 113}};
    for (std::size_t corner = 0; corner < 4; ++corner)
        EXPECT_EQ (ForgePanelTestAccess::cornerBounds (p)[corner], corners[corner]) << corner;

    EXPECT_FALSE (ForgePanelTestAccess::subPresetSelector (p).isVisible());
    EXPECT_TRUE (ForgePanelTestAccess::subPresetSelector (p).getBounds().isEmpty());
    EXPECT_TRUE (ForgePanelTestAccess::sendButton (p).isVisible());
}

// A recipe box is about 100 px tall; its popup still opens with rows a list of 23 recipes can
// be read and chosen in, and the mutation slider's track takes most of the slider.
TEST_F (ForgePanelLayout, RecipePopupsHaveListRowsAndTheMutationTrackHasRoom)
{
    auto panel = makePanel (1000, 600);
    auto& box = *ForgePanelTestAccess::parentSelectors (*panel)[0];
    ASSERT_GT (box.getHeight(), 90);
    ASSERT_GT (box.getNumItems(), 20);
    auto& look = box.getLookAndFeel();
    // JUCE's stock look-and-feel takes the popup's row height from the label it is given. This one
    // is as tall as the box, 102 px, so rows of at most 26 px show that the look-and-feel in use
    // does not follow the label.
    juce::Label label;
    label.setBounds (box.getLocalBounds());
    const auto options = look.getOptionsForComboBoxPopupMenu (box, label);
    int width = 0, height = 0;
    look.getIdealPopupMenuItemSize (box.getItemText (0), false, options.getStandardItemHeight(), width, height);
    EXPECT_LE (height, 26);
    EXPECT_GT (height, 12);

    auto& slider = ForgePanelTestAccess::mutationAmountSlider (*panel);
    const auto layout = slider.getLookAndFeel().getSliderLayout (slider);
    // The slider is 124 px wide, so the track must be wider than 62 while the text box still has
    // some room.
    EXPECT_GT (layout.sliderBounds.getWidth(), slider.getWidth() / 2) << "the track takes most of the slider";
    EXPECT_FALSE (layout.textBoxBounds.isEmpty()) << "the value still shows";
}

TEST_F (ForgePanelLayout, ASubPresetSelectorPushesTheParametersDownAndTheHotspotStaysInFrontInHelpMode)
{
    auto panel = makePanel (1000, 600);
    // setVisible alone does not lay the parent out again, so the three changes come first and
    // resized() then works from them.
    ForgePanelTestAccess::subPresetSelector (*panel).setVisible (true);
    panel->helpModeActive = true;
    panel->helpHotspot->setVisible (true);
    panel->resized();

    // The selector's 26 px and a 15 px gap push the viewport from 167 to 208, and its height falls
    // by the same 41, from 160 to 119. Its foot stays at 327, so the rows below need not move.
    EXPECT_EQ (ForgePanelTestAccess::subPresetSelector (*panel).getBounds(), Bounds (760, 167, 215, 26));
    EXPECT_EQ (ForgePanelTestAccess::inspectorViewport (*panel).getBounds(), Bounds (760, 208, 215, 119));
    // JUCE paints children in list order, so the last child lies on top of the others.
    EXPECT_EQ (panel->getChildren().getLast(), panel->helpHotspot.get());
}

TEST_F (ForgePanelLayout, ParameterRowsStackIn35PixelStepsWithA20PixelFoot)
{
    auto panel = makePanel (1000, 600);
    // The content is as wide as the viewport without its scroll bar, so no row ends under the bar.
    // The label takes 80 px and the slider the rest.
    const int width = 215 - ForgePanelTestAccess::inspectorViewport (*panel).getScrollBarThickness();

    struct Case
    {
        int rows;
        int contentHeight;
    };
    // The height is 35 per row plus 20: six rows give 6 * 35 + 20 = 230, and no rows leave just
    // the foot. One panel serves the three cases, as giveInspectorRows clears the old rows and
    // calls resized().
    for (const auto& c : {Case{0, 20}, Case{1, 55}, Case{6, 230}})
    {
        SCOPED_TRACE (c.rows);
        giveInspectorRows (*panel, c.rows);
        EXPECT_EQ (ForgePanelTestAccess::inspectorContent (*panel)->getBounds(), Bounds (0, 0, width, c.contentHeight));
        for (int row = 0; row < c.rows; ++row)
        {
            const auto& [slider, label] = ForgePanelTestAccess::inspectorSliders (*panel)[(std::size_t)row];
            EXPECT_EQ (label->getBounds(), Bounds (0, 35 * row, 80, 30)) << row;
            EXPECT_EQ (slider->getBounds(), Bounds (80, 35 * row, width - 80, 30)) << row;
        }
    }
}

TEST_F (ForgePanelLayout, AShortPanelGivesUpTheParametersThenThePresetRowKeepingTheSendRow)
{
    struct Case
    {
        int height;
        int viewport, send, autoSend, finish, exportRow, preset; // row heights
    };
    // Lost height is taken in a fixed order. From 600 to 450 the viewport alone gives up the 150
    // px, going from 160 to 10. At 440 it is empty, and at 430 the preset row pays the next 10,
    // from 30 to 20. The export row and then the finish row follow. At 200 the column's foot is at
    // 180 and SEND starts at 167, where the viewport begins in the full layout, which leaves it 13
    // px.
    const Case cases[] = {
        {600, 160, 40, 24, 24, 35, 30}, {450, 10, 40, 24, 24, 35, 30}, {440, 0, 40, 24, 24, 35, 30},
        {430, 0, 40, 24, 24, 35, 20},   {390, 0, 40, 24, 24, 30, 0},   {300, 0, 40, 24, 19, 0, 0},
        {200, 0, 13, 0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        auto panel = makePanel (1000, c.height);
        EXPECT_EQ (ForgePanelTestAccess::inspectorViewport (*panel).getHeight(), c.viewport);
        EXPECT_EQ (ForgePanelTestAccess::sendButton (*panel).getHeight(), c.send);
        EXPECT_EQ (ForgePanelTestAccess::sendButton (*panel).getBottom(),
                   juce::jmax (c.height - 20, 20)); // the column's foot
        EXPECT_EQ (ForgePanelTestAccess::autoSendLabel (*panel).getHeight(), c.autoSend);
        EXPECT_EQ (ForgePanelTestAccess::finishLabel (*panel).getHeight(), c.finish);
        // The buttons are lower than their rows, EXPORT by 4 px and LOAD by 2: 35 gives 31 and 30
        // gives 28. jmax keeps a row of height 0 from expecting a negative height.
        EXPECT_EQ (ForgePanelTestAccess::exportButton (*panel).getHeight(), juce::jmax (c.exportRow - 4, 0));
        EXPECT_EQ (ForgePanelTestAccess::loadButton (*panel).getHeight(), juce::jmax (c.preset - 2, 0));
    }
}

TEST_F (ForgePanelLayout, ResetPlateAndCaptionFollowTheButtonsState)
{
    struct Case
    {
        const char* what;
        juce::Button::ButtonState state;
        bool enabled;
        int fillAlpha;
    };
    const Case cases[] = {
        {"idle", juce::Button::buttonNormal, true, 0x06},
        {"highlighted", juce::Button::buttonOver, true, 0x12},
        {"down", juce::Button::buttonDown, true, 0x1F},
        {"disabled", juce::Button::buttonNormal, false, 0x04},
    };

    int enabledTextAlpha = 0, disabledTextAlpha = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ForgePanel::ResetUtilityButton button;
        button.setButtonText ("RESET");
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button.setSize (42, 24);
        button.setEnabled (c.enabled);
        button.setState (c.state);

        const auto picture = paintToImage (button); // 42 x 24 in opaque white
        // Column 21 is the middle of the button and row 3 lies above the caption, so the pixel
        // shows the plate without text over it.
        EXPECT_EQ (picture.getPixelAt (21, 3).getAlpha(), c.fillAlpha);

        int strongest = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 4; x < 38; ++x)
                strongest = juce::jmax (strongest, (int)picture.getPixelAt (x, y).getAlpha());
        (c.enabled ? enabledTextAlpha : disabledTextAlpha) = strongest;
    }

    // The caption's strongest pixel: over the plate, at full alpha when enabled and at 55 %
    // of it when disabled.
    EXPECT_GT (enabledTextAlpha, 200);
    const double ratio = (disabledTextAlpha - 0x04) / (double)(enabledTextAlpha - 0x06);
    EXPECT_NEAR (ratio, 0.55, 0.03);
}

// setEnabled on the parent leaves the child's own flag alone, but JUCE's isEnabled() also asks the
// parents. Painting must go by that result, or the inside button would come out undimmed and
// differ from the one disabled directly.
TEST_F (ForgePanelLayout, ResetCaptionIsDimmedUnderADisabledParentToo)
{
    juce::Component parent;
    ForgePanel::ResetUtilityButton inside, alone;
    for (auto* button : {&inside, &alone})
    {
        button->setButtonText ("RESET");
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        button->setSize (42, 24);
    }
    parent.addAndMakeVisible (inside);
    parent.setEnabled (false);
    alone.setEnabled (false);
    EXPECT_TRUE (orlune::test::ui::sameImages (paintToImage (inside), paintToImage (alone)));
}

// The gallery pictures of rows 1 and 9: 1000 x 600, corner 0 selected, with recipe names in
// the selectors and three parameter rows.
TEST_F (ForgePanelLayout, GalleryDrawsTheThreeColumnsInTheDedavMaterial)
{
    const juce::StringArray recipes = {"Classic Saw", "Gritty PWM", "Vowel Morph", "FM Growl"};
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        auto panel = makePanel (1000, 600);
        for (int corner = 0; corner < 4; ++corner)
        {
            ForgePanelTestAccess::parentSelectors (*panel)[(std::size_t)corner]->addItemList (recipes, 1);
            ForgePanelTestAccess::parentSelectors (*panel)[(std::size_t)corner]->setSelectedItemIndex (
                corner, juce::dontSendNotification);
        }
        giveInspectorRows (*panel, 3);
        ForgePanelTestAccess::sendStatusLabel (*panel).setText ("Idle", juce::dontSendNotification);
        const auto material = dedavMaterialOfRow (row);
        ForgePanelTestAccess::resetButton (*panel).setColour (juce::TextButton::textColourOffId, material.utilityText);
        applyDedavMaterial (*panel, material);
        ForgePanelTestAccess::selectedCorner (*panel) = 0;

        const auto picture = paintToImage (*panel);
        orlune::test::ui::writeToGallery (picture, "dedav-layout-" + descriptor.key + ".png");

        const auto background = material.shell.background;
        // (3, 3) lies in the 10 px margin outside the groups. y = 35 is the first line below the
        // left group's 25 px title band and shows the outline colour.
        EXPECT_TRUE (pixelMatches (picture, 3, 3, background));
        EXPECT_TRUE (
            pixelMatches (picture, 100, 35, background.overlaidWith (material.groupOutline.brighter (0.1f)), 2));
        const auto frame = background.overlaidWith (material.corners[0].colour.withAlpha ((juce::uint8)0xCC));
        EXPECT_TRUE (pixelMatches (picture, 200, 45, frame, 2));
        EXPECT_TRUE (pixelMatches (picture, 200, 46, frame, 2));
        EXPECT_TRUE (pixelMatches (picture, 200, 47, background));
        if (row == 0)
        {
            // The checks above take their colours from the material and would follow it if it
            // changed. These fixed values hold the first row's look in place.
            EXPECT_TRUE (pixelMatches (picture, 3, 3, Colour (0xFF12141Au)));
            EXPECT_TRUE (pixelMatches (picture, 100, 35, Colour (0xFF4B4C51u)));
            EXPECT_TRUE (pixelMatches (picture, 200, 45, Colour (0xFF1C84B8u), 2));
        }

        // Each title in bold Rajdhani 16, centred in its group's 25 px band.
        for (auto* group :
             {&ForgePanelTestAccess::parentBankGroup (*panel), &ForgePanelTestAccess::incubatorGroup (*panel),
              &ForgePanelTestAccess::inspectorGroup (*panel)})
        {
            SCOPED_TRACE (group->getText());
            const Bounds band (group->getX(), group->getY(), group->getWidth(), 25);
            juce::Image expected (juce::Image::ARGB, band.getWidth(), band.getHeight(), true,
                                  juce::SoftwareImageType());
            {
                juce::Graphics g (expected);
                g.fillAll (background);
                g.setColour (material.groupText);
                g.setFont (OrluneFonts::bold (16.0f));
                g.drawText (group->getText(), expected.getBounds(), juce::Justification::centred, true);
            }
            // getClippedImage shares its pixels with the picture, and createCopy makes a separate
            // image of the band. The help hotspot's place at (960, 10) lies inside the inspector's
            // band, so this match also needs it to be hidden.
            EXPECT_TRUE (orlune::test::ui::sameImages (picture.getClippedImage (band).createCopy(), expected));
            // Two blank bands would be equal as well; this shows that the reference does hold a
            // title.
            EXPECT_GT (countPixelsDifferingFrom (expected, expected.getBounds(), background), 40);
            // Readable: the title's ink stands well apart from the background.
            EXPECT_GT (orlune::test::ui::colourDistance (material.groupText.withAlpha ((juce::uint8)0xFF), background),
                       90);
        }

        // Button captions and labels are drawn.
        for (juce::Component* drawn : std::initializer_list<juce::Component*>{
                 &ForgePanelTestAccess::mutateAllButton (*panel), &ForgePanelTestAccess::sendButton (*panel),
                 &ForgePanelTestAccess::saveToLibraryButton (*panel), &ForgePanelTestAccess::finishLabel (*panel),
                 &ForgePanelTestAccess::autoSendLabel (*panel), &ForgePanelTestAccess::mutationAmountLabel (*panel),
                 ForgePanelTestAccess::parentSelectors (*panel)[0].get(),
                 &ForgePanelTestAccess::presetNameEditor (*panel)})
            EXPECT_GT (countPixelsDifferingFrom (picture, drawn->getBounds().reduced (2),
                                                 picture.getPixelAt (drawn->getX() + 1, drawn->getY() + 1)),
                       20)
                << drawn->getName() << drawn->getBounds().toString();
    }
}
} // namespace forge_panel_layout_test

namespace forge_panel_layout_test
{
// The selected corner's frame, drawn over the children, lays the pixels a 2 px drawRect of the
// row lays, under every repainted area: the whole panel, a corner's preview (whose left column
// touches the frame), an area across one side, the pad's puck (away from every side) and a
// row too short for its sides.
TEST_F (ForgePanelLayout, TheSelectedCornersFrameIsTheRowsTwoPixelOutlineUnderAnyRepaintedArea)
{
    auto panel = makePanel (1000, 600);
    const auto background = Colour (0xFF12141Au);
    // Draws the frame by itself, either with the panel's own code or as the drawRect it must
    // equal. The clip is set after the fill, so pixels outside it stay background in both images.
    // The selected corner and its bounds are read at each call, so set them first.
    const auto frameOf = [&] (juce::Rectangle<int> clip, bool reference)
    {
        juce::Image image (juce::Image::ARGB, panel->getWidth(), panel->getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (background);
        g.reduceClipRegion (clip);
        const auto corner = ForgePanelTestAccess::selectedCorner (*panel);
        if (reference)
        {
            g.setColour (ForgePanelTestAccess::forgeMaterial (*panel).corners[(std::size_t)corner].colour.withAlpha (
                (juce::uint8)0xCC));
            g.drawRect (ForgePanelTestAccess::cornerBounds (*panel)[(std::size_t)corner].toFloat(), 2.0f);
        }
        else
            panel->paintOverChildren (g);
        return image;
    };
    for (const int corner : {0, 2})
    {
        ForgePanelTestAccess::selectedCorner (*panel) = corner;
        const auto row = ForgePanelTestAccess::cornerBounds (*panel)[(std::size_t)corner];
        const auto preview = ForgePanelTestAccess::parentPreviews (*panel)[(std::size_t)corner]->getBounds();
        const auto pad = ForgePanelTestAccess::xyPad (*panel)->getBounds();
        // The areas cut the frame at awkward places. The preview reduced by 1 starts at the
        // frame's second pixel column. The row's last 3 columns hold the 2 px right side and one
        // column inside it. The 40 by 6 area begins 5 px above the row, so just the first of the
        // top side's two lines falls into it.
        for (const auto clip :
             {panel->getLocalBounds(), preview, preview.reduced (1), row.withTrimmedLeft (row.getWidth() - 3),
              juce::Rectangle<int> (row.getX() + 10, row.getY() - 5, 40, 6), pad})
        {
            SCOPED_TRACE (clip.toString() + " corner " + juce::String (corner));
            EXPECT_TRUE (orlune::test::ui::sameImages (frameOf (clip, false), frameOf (clip, true)));
        }
    }
    // A row a pixel high: the top side takes it and the others are empty, as in drawRect.
    ForgePanelTestAccess::selectedCorner (*panel) = 1;
    // Written after the layout, since another resized() would compute the bounds anew. One pixel
    // of height is less than the 2 px line, so the top side fills the row and nothing is left for
    // the bottom.
    ForgePanelTestAccess::cornerBounds (*panel)[1] = {30, 40, 50, 1};
    EXPECT_TRUE (orlune::test::ui::sameImages (frameOf (panel->getLocalBounds(), false),
                                               frameOf (panel->getLocalBounds(), true)));
    // Selecting nothing draws nothing.
    ForgePanelTestAccess::selectedCorner (*panel) = -1;
    // The image starts cleared to transparent and must still equal an untouched one. The panel has
    // to test for -1 before any lookup, as that value converted to std::size_t would be far out of
    // range.
    juce::Image image (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        panel->paintOverChildren (g);
    }
    EXPECT_TRUE (
        orlune::test::ui::sameImages (image, juce::Image (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType())));
}
} // namespace forge_panel_layout_test
