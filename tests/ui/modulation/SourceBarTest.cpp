#include "ui/modulation/SourceBar.h"

#include "ui/editor/EditorTestFixture.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/fx/rack/ZuzorudivPanel.h"
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/modulation/OrluneSourceOrbs.h"
#include "ui/modulation/SourceOrb.h"
#include "ui/mutation/RD_Panel2.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace orlune::test::sourcebar
{
// The orbs of a bar: the sixteen compact orbs in source-id order, visible children of the
// bar, squares of at most 44 px in a row between the caption column and the button, centred
// on the bar's height.
void expectOrbRow (const SourceBar& bar)
{
    ASSERT_EQ (bar.orbs.size(), 16);
    EXPECT_EQ (bar.presentation, SourceBar::Presentation::Compact);
    int previousRight = juce::jmin (bar.getWidth() / 5, 116);
    for (int i = 0; i < bar.orbs.size(); ++i)
    {
        const auto& orb = *bar.orbs[i];
        SCOPED_TRACE (orb.label);
        EXPECT_EQ (orb.sourceId, OrluneSourceOrbs::kAdvancedFilterOrder[(size_t)i]);
        EXPECT_TRUE (orb.compactStyle);
        EXPECT_EQ (orb.getParentComponent(), &bar);
        EXPECT_TRUE (orb.isVisible());
        const auto bounds = orb.getBounds();
        EXPECT_EQ (bounds.getWidth(), bounds.getHeight());
        EXPECT_GE (bounds.getWidth(), 20);
        EXPECT_LE (bounds.getWidth(), 44);
        EXPECT_GE (bounds.getX(), previousRight);
        EXPECT_NEAR (bounds.getCentreY(), bar.getHeight() / 2, 1);
        previousRight = bounds.getRight();
    }
    EXPECT_LE (previousRight, bar.addRouteButton.getX());
}

class SourceBarTest : public OpenEditorTestFixture
{
};

TEST_F (SourceBarTest, TheMatrixAndFxPagesShowTheSixteenOrbsBeforeTheirButton)
{
    PluginEditorTestAccess::livingMatrixPanel (*editor)->setBounds (0, 0, 1200, 800);
    auto& matrixBar = *PluginEditorTestAccess::livingMatrixPanel (*editor)->sourceBar;
    ASSERT_EQ (matrixBar.getBounds(), juce::Rectangle<int> (12, 452, 1176, 70));
    expectOrbRow (matrixBar);
    EXPECT_EQ (matrixBar.addRouteButton.getButtonText(), "+ ROUTE");
    EXPECT_EQ (matrixBar.addRouteButton.getTooltip(), "Add a new modulation route");

    auto& fxBar = *PluginEditorTestAccess::rdPanel2 (*editor)->rackPanel->sourceBar;
    fxBar.setBounds (0, 0, 1000, 44); // the rack page lays itself out only once it is shown
    expectOrbRow (fxBar);
    EXPECT_EQ (fxBar.addRouteButton.getButtonText(), "OPEN MATRIX");
}

// A 1200 x 60 bar: caption column 116, the button 92 x 40 12 px from the right, the orbs
// 44 px in sixteen cells of a 972 px band from x 116.
TEST_F (SourceBarTest, AWideBarPlacesCaptionOrbsAndButton)
{
    SourceBar bar (*processor, processor->getValueTreeState(), {}, {});
    bar.setBounds (0, 0, 1200, 60);
    EXPECT_EQ (bar.addRouteButton.getBounds(), juce::Rectangle<int> (1096, 10, 92, 40));
    ASSERT_EQ (bar.orbs.size(), 16);
    const int ids[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 25};
    for (int i = 0; i < 16; ++i)
    {
        const int start = i * 972 / 16, end = (i + 1) * 972 / 16;
        EXPECT_EQ (bar.orbs[i]->sourceId, ids[i]);
        EXPECT_EQ (bar.orbs[i]->getBounds(),
                   juce::Rectangle<int> ((start + end + 232) / 2 - 22, 8, 44, 44));
    }
    EXPECT_EQ (bar.addRouteButton.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // The caption, drawn in two lines left of the orbs.
    const auto text = orlune::test::ui::recordText (1200, 60, [&bar] (juce::Graphics& g) { bar.paint (g); });
    const auto* modulation = text.find ("MODULATION");
    const auto* sources = text.find ("SOURCES");
    ASSERT_NE (modulation, nullptr);
    ASSERT_NE (sources, nullptr);
    EXPECT_LT (modulation->origin.y, sources->origin.y);
    EXPECT_GE (modulation->origin.x, 116.0f / 7.0f - 1.0f);
    EXPECT_LT (modulation->origin.x + 60.0f, 116.0f);

    // A bar 8 px high has a button of no height.
    bar.setBounds (0, 0, 100, 8);
    EXPECT_EQ (bar.addRouteButton.getHeight(), 0);
}

TEST_F (SourceBarTest, TheButtonBrightensWhenHoveredAndPressed)
{
    const juce::Colour accent (0xfff2962f), idle (0x57000000);
    const auto look = [&] (bool emphasised, bool down) { return SourceBar::dockButtonLook (accent, idle, emphasised, down); };
    EXPECT_FLOAT_EQ (look (false, false).edgeOpacity, 0.58f);
    EXPECT_EQ (look (false, false).fill, idle);
    EXPECT_EQ (look (false, false).textAlpha, 0xe0);
    EXPECT_FLOAT_EQ (look (true, false).edgeOpacity, 0.9f);
    EXPECT_EQ (look (true, false).fill, accent.withAlpha ((juce::uint8)0x29));
    EXPECT_EQ (look (true, false).textAlpha, 0xff);
    EXPECT_FLOAT_EQ (look (true, true).edgeOpacity, 1.0f);
    EXPECT_EQ (look (false, true).fill, accent.withAlpha ((juce::uint8)0x3d));

    // The painted outline follows: the top edge's centre grows more opaque under the mouse
    // and again while pressed.
    SourceBar bar (*processor, processor->getValueTreeState(), {}, {});
    bar.setBounds (0, 0, 1200, 60);
    auto& button = bar.addRouteButton;
    const auto edgeBrightness = [&button]
    {
        const auto image = orlune::test::ui::paintToImage (button);
        return image.getPixelAt (button.getWidth() / 2, 0).getFloatAlpha();
    };
    const float idleEdge = edgeBrightness();
    button.setState (juce::Button::buttonOver);
    const float hoveredEdge = edgeBrightness();
    button.setState (juce::Button::buttonDown);
    const float downEdge = edgeBrightness();
    EXPECT_LT (idleEdge, hoveredEdge);
    EXPECT_LT (hoveredEdge, downEdge);
}

// Built with either presentation the bar shows the compact set; the button still calls the
// creator's callback.
TEST_F (SourceBarTest, ThePresentationArgumentChangesNothing)
{
    for (const auto asked : {SourceBar::Presentation::Full, SourceBar::Presentation::Compact})
    {
        int routes = 0;
        int requests = 0;
        SourceBar bar (*processor, processor->getValueTreeState(), [&requests] (const SourceDetailRequest&) { ++requests; },
                       [&routes] { ++routes; }, asked);
        bar.setBounds (0, 0, 1200, 60);
        expectOrbRow (bar);
        for (auto* orb : bar.orbs)
            EXPECT_FALSE (orb->onDetailRequest);
        bar.addRouteButton.onClick();
        EXPECT_EQ (routes, 1);
        EXPECT_EQ (requests, 0);
    }
}

// A bar too low for orbs gives them no size.
TEST_F (SourceBarTest, ALowBarGivesItsOrbsNoSize)
{
    SourceBar bar (*processor, processor->getValueTreeState(), {}, {});
    bar.setBounds (0, 0, 1200, 4);
    for (auto* orb : bar.orbs)
        EXPECT_TRUE (orb->getBounds().isEmpty());
}

TEST_F (SourceBarTest, TheFilterPageDocksTheOrbsAtFortyFourPixels)
{
    auto& page = *PluginEditorTestAccess::advancedFilterPanel (*editor);
    ASSERT_EQ (page.sourceOrbs.size(), 16);
    for (int i = 0; i < 16; ++i)
    {
        const auto& orb = *page.sourceOrbs[i];
        SCOPED_TRACE (orb.label);
        EXPECT_EQ (orb.sourceId, OrluneSourceOrbs::kAdvancedFilterOrder[(size_t)i]);
        EXPECT_TRUE (orb.compactStyle);
        EXPECT_TRUE (orb.isVisible());
        EXPECT_EQ (orb.getParentComponent(), &page);
        // Cells of 52 px from x 116: centres 142, 194, ... 922, all on y 626.
        EXPECT_EQ (orb.getBounds(), juce::Rectangle<int> (142 + 52 * i - 22, 626 - 22, 44, 44));
    }
    // Laid out again with the page's fixed design, whatever size it is given.
    page.setSize (800, 500);
    EXPECT_EQ (page.sourceOrbs.getLast()->getBounds().getCentre(), juce::Point<int> (922, 626));
    page.setSize (1060, 670);
}
} // namespace orlune::test::sourcebar
