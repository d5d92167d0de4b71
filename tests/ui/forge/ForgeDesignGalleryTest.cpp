/*
 * Loads one stored design into a panel under two registry themes, checks the rows the inspector
 * shows for the selected corner, then paints the panel and counts pixels to show that text is
 * drawn. The corner is chosen before the design is loaded, and messages are pumped before the
 * status text and material are set. The picture is taken last, so the pixel checks read the same
 * image that goes to the gallery.
 */
#include "ui/forge/ForgePanelFixture.h"
#include "ui/foundation/widgets/XY_PadComponent.h"

#include "support/MessagePump.h"
#include "ui/support/ForgePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace forge_design_gallery_test
{
class ForgeDesignGallery : public orlune::test::ui::ForgePanelFixture
{
};

// Rows 1 and 9 with a stored design whose selected corner 1 runs "Metallic Bell": one row per
// bell parameter, each with its value box, drawn readable in the theme's Dedav material.
TEST_F (ForgeDesignGallery, DrawsTheSelectedCornersParameterRows)
{
    const auto design = juce::String (R"({"OrluneForgePreset": {"presetName": "Bell Blend", "xyPadX": 0.7,
        "xyPadY": 0.3, "finishMode": "standard", "corners": [{"recipe": "Classic Saw"}, {"recipe": "Metallic Bell"},
        {"recipe": "Glassy Pad"}, {"recipe": "FM Growl"}]}})");
    // registry() is indexed from zero, so 0 and 8 are the first and ninth rows.
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        auto panel = makePanel (1000, 600);
        // Corner 1 is the second entry of "corners". It is set before hydration, and the assertion
        // below shows that loading the design keeps it.
        ForgePanelTestAccess::selectedCorner (*panel) = 1;
        ForgePanelTestAccess::hydrateFromJSON (*panel, design);
        orlune::test::pumpMessagesFor (40);
        ForgePanelTestAccess::sendStatusLabel (*panel).setText ("Idle", juce::dontSendNotification);
        const auto material = dedavMaterialOfRow (row);
        ForgePanelTestAccess::resetButton (*panel).setColour (juce::TextButton::textColourOffId, material.utilityText);
        applyDedavMaterial (*panel, material);

        ASSERT_EQ (ForgePanelTestAccess::selectedCorner (*panel), 1);
        // An assertion, not an expectation: front() and back() below must not run on an empty
        // list.
        ASSERT_GE (ForgePanelTestAccess::inspectorSliders (*panel).size(), 4u);
        EXPECT_EQ (ForgePanelTestAccess::inspectorSliders (*panel).front().second->getText(), "Bell Fundamental");
        EXPECT_EQ (ForgePanelTestAccess::inspectorSliders (*panel).back().second->getText(), "Bell Partial 3");
        EXPECT_EQ (ForgePanelTestAccess::presetNameEditor (*panel).getText(), "Bell Blend");

        const auto picture = orlune::test::ui::paintToImage (*panel);
        orlune::test::ui::writeToGallery (picture, "dedav-design-" + descriptor.key + ".png");

        // Each visible row's label and value box carry ink of their own.
        const auto viewportTop = ForgePanelTestAccess::inspectorViewport (*panel).getY();
        for (auto& [slider, label] : ForgePanelTestAccess::inspectorSliders (*panel))
        {
            // The shift adds the viewport's origin but no scroll offset, so it maps rows correctly
            // only while the view is at its top.
            const auto labelArea =
                label->getBounds().translated (ForgePanelTestAccess::inspectorViewport (*panel).getX(), viewportTop);
            if (labelArea.getBottom() > ForgePanelTestAccess::inspectorViewport (*panel).getBottom())
                break;
            SCOPED_TRACE (label->getText());
            // The pixel one step inside the label's corner stands for the background; more than 20
            // others must differ from it.
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                           picture, labelArea.reduced (2), picture.getPixelAt (labelArea.getX() + 1, labelArea.getY() + 1)),
                       20);
            const auto sliderArea =
                slider->getBounds().translated (ForgePanelTestAccess::inspectorViewport (*panel).getX(), viewportTop);
            // Only the right-hand 70 px are examined, so the slider's track cannot pass for value
            // text.
            const auto valueBox = sliderArea.withLeft (sliderArea.getRight() - 70);
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                           picture, valueBox.reduced (3), picture.getPixelAt (valueBox.getX() + 3, valueBox.getY() + 3)),
                       10);
        }
    }
}
} // namespace forge_design_gallery_test
