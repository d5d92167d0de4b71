#include "ui/modulation/SourceBar.h"

#include "ui/editor/EditorTestFixture.h"
#include "ui/filter/AdvancedFilterPanel.h"
#include "ui/fx/ZuzorudivPanel.h"
#include "ui/modulation/LivingMatrixPanel.h"
#include "ui/modulation/OrluneSourceOrbs.h"
#include "ui/modulation/SourceOrb.h"
#include "ui/mutation/RD_Panel2.h"

#include <gtest/gtest.h>

namespace orlune::test::sourcebar
{
// The orbs of a bar: the sixteen compact orbs in source-id order, visible children of the
// bar, squares of at most 44 px in a row left of the button, centred on the bar's height.
void expectOrbRow (const SourceBar& bar)
{
    ASSERT_EQ (bar.orbs.size(), 16);
    EXPECT_EQ (bar.presentation, SourceBar::Presentation::Compact);
    int previousRight = 0;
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
    EXPECT_EQ (bar.addRouteButton.getBounds(), bar.getLocalBounds().removeFromRight (120).reduced (4));
}

class SourceBarTest : public OpenEditorTestFixture
{
};

TEST_F (SourceBarTest, TheMatrixAndFxPagesShowTheSixteenOrbsBeforeTheirButton)
{
    editor->livingMatrixPanel->setBounds (0, 0, 1200, 700);
    auto& matrixBar = *editor->livingMatrixPanel->sourceBar;
    ASSERT_EQ (matrixBar.getBounds(), juce::Rectangle<int> (0, 0, 1200, 44));
    expectOrbRow (matrixBar);
    EXPECT_EQ (matrixBar.addRouteButton.getButtonText(), "+ ROUTE");

    auto& fxBar = *editor->rdPanel2->rackPanel->sourceBar;
    fxBar.setBounds (0, 0, 1000, 44); // the rack page lays itself out only once it is shown
    expectOrbRow (fxBar);
    EXPECT_EQ (fxBar.addRouteButton.getButtonText(), "OPEN MATRIX");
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
    auto& page = *editor->advancedFilterPanel;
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
