#include "ui/forge/ForgePanelFixture.h"
#include "ui/forge/ForgeVisualizerSlot.h"
#include "ui/forge/ForgeZDomainRail.h"

#include "support/MessagePump.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace forge_rail_slot_gallery_test
{
class ForgeRailSlotGallery : public orlune::test::ui::ForgePanelFixture
{
};

// Rows 1 and 9, themed by the page: the rail at 400 x 32 over the slot's ATLAS and classic
// views (300 x 200 each), the blend of the default design in both.
TEST_F (ForgeRailSlotGallery, DrawsTheRailAndBothViewsOfTheSlot)
{
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        auto panel = makePanel (1060, 670);
        panel->applyThemeMaterials (buildMaterialsForDescriptor (descriptor));
        ASSERT_TRUE (orlune::test::pumpPostedMessages());

        auto& rail = *panel->zDomainRail;
        rail.setSize (400, 32);
        rail.setRange (0.25f, 0.8f);
        rail.setPreview (0.5f);
        const auto railPicture = orlune::test::ui::paintToImage (rail);
        auto& slot = *panel->visualizerSlot;
        slot.setSize (300, 200);
        const auto atlasPicture = orlune::test::ui::paintToImage (slot);
        slot.toggleMode();
        const auto classicPicture = orlune::test::ui::paintToImage (slot);

        juce::Image sheet (juce::Image::ARGB, 620, 250, true);
        {
            juce::Graphics g (sheet);
            g.fillAll (panel->forgeMaterial.shell.background);
            g.drawImageAt (railPicture, 10, 6);
            g.drawImageAt (atlasPicture, 10, 44);
            g.drawImageAt (classicPicture, 310, 44);
        }
        orlune::test::ui::writeToGallery (sheet, "dedav-rail-slot-" + descriptor.key + ".png");

        // Caption, readouts and switch text carry ink.
        for (const auto& area : {rail.labelBounds, rail.startValueBounds, rail.endValueBounds, rail.linkBounds})
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (railPicture, area.toNearestInt().reduced (2),
                                                                   railPicture.getPixelAt ((int)area.getX(), 2)),
                       12);
        // The diamond between its inner shade and its rim: the preview accent, the dark
        // material's slider amber in row 1.
        const auto px = (int)(rail.trackBounds.getX() + rail.trackBounds.getWidth() * (0.25f + 0.55f * 0.5f));
        const auto cy = (int)rail.trackBounds.getCentreY();
        if (row == 0)
            EXPECT_LE (orlune::test::ui::nearestDistance (railPicture, {px + 2, cy - 1, 3, 3}, juce::Colour (0xffd05c00u)), 24);
        // Both views and the switch draw something of their own.
        const auto button = slot.modeButton.getBounds();
        for (const auto* picture : {&atlasPicture, &classicPicture})
        {
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (*picture, button.reduced (3),
                                                                   picture->getPixelAt (button.getX() - 2, button.getY())),
                       6);
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (*picture, {20, 40, 200, 120}, picture->getPixelAt (2, 190)),
                       200);
        }
    }
}
} // namespace forge_rail_slot_gallery_test
