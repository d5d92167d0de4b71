#include "ui/forge/ForgePanelFixture.h"
#include "ui/forge/ForgeVisualizerSlot.h"
#include "ui/forge/ForgeZDomainRail.h"

#include "support/MessagePump.h"
#include "ui/support/ForgePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace forge_page_gallery_test
{
class ForgePageGallery : public orlune::test::ui::ForgePanelFixture
{
protected:
    // A 1060 x 670 page themed by the row's materials, its first blend rendered.
    static std::unique_ptr<ForgePanel> themedPage (const ThemeDescriptor& descriptor)
    {
        auto panel = makePanel (1060, 670);
        panel->applyThemeMaterials (buildMaterialsForDescriptor (descriptor));
        EXPECT_TRUE (orlune::test::pumpPostedMessages());
        return panel;
    }
};

// The whole page at 1060 x 670 in rows 1 and 9: the group titles, the four recipe names,
// every button caption, "FINISH", "AUTO SEND" and the status "Idle" carry ink of their own.
TEST_F (ForgePageGallery, DrawsThePageInThreeColumns)
{
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        auto panel = themedPage (descriptor);
        EXPECT_EQ (ForgePanelTestAccess::forgeMaterial (*panel).shell.tone, row == 8 ? 1 : 0);
        ASSERT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).getText(), "Idle");

        const auto picture = orlune::test::ui::paintToImage (*panel);
        orlune::test::ui::writeToGallery (picture, "dedav-page-" + descriptor.key + ".png");
        const auto background = picture.getPixelAt (3, 3);

        // Three columns: a quarter, a half and a quarter of the width less the margins.
        EXPECT_EQ (ForgePanelTestAccess::parentBankGroup (*panel).getBounds(), juce::Rectangle<int> (10, 10, 260, 650));
        EXPECT_EQ (ForgePanelTestAccess::incubatorGroup (*panel).getBounds(), juce::Rectangle<int> (270, 10, 520, 650));
        EXPECT_EQ (ForgePanelTestAccess::inspectorGroup (*panel).getBounds(), juce::Rectangle<int> (790, 10, 260, 650));

        std::vector<std::pair<juce::String, juce::Rectangle<int>>> inked;
        for (auto* group :
             {&ForgePanelTestAccess::parentBankGroup (*panel), &ForgePanelTestAccess::incubatorGroup (*panel),
              &ForgePanelTestAccess::inspectorGroup (*panel)})
            inked.emplace_back (group->getText(), group->getBounds().withHeight (22).reduced (20, 2));
        for (auto& selector : ForgePanelTestAccess::parentSelectors (*panel))
            inked.emplace_back (selector->getText(), selector->getBounds().reduced (4));
        for (juce::Component* c : std::initializer_list<juce::Component*>{
                 &ForgePanelTestAccess::mutateAllButton (*panel), &ForgePanelTestAccess::saveButton (*panel),
                 &ForgePanelTestAccess::loadButton (*panel), &ForgePanelTestAccess::exportButton (*panel),
                 &ForgePanelTestAccess::saveToLibraryButton (*panel), &ForgePanelTestAccess::sendButton (*panel),
                 &ForgePanelTestAccess::resetButton (*panel), &ForgePanelTestAccess::finishLabel (*panel),
                 &ForgePanelTestAccess::autoSendLabel (*panel), &ForgePanelTestAccess::sendStatusLabel (*panel),
                 &ForgePanelTestAccess::osc1TargetButton (*panel), &ForgePanelTestAccess::finishSelector (*panel)})
            inked.emplace_back (c->getName().isNotEmpty() ? c->getName() : c->getTitle(), c->getBounds().reduced (2));
        for (const auto& [what, area] : inked)
        {
            SCOPED_TRACE (what);
            ASSERT_FALSE (area.isEmpty());
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, area, picture.getPixelAt (area.getX(), area.getY())), 15);
        }
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (
                       picture, ForgePanelTestAccess::resetButton (*panel).getBounds(), background),
                   10);
    }
}

// Rows 1 and 9, themed by the page: the rail at 400 x 32 over the slot's ATLAS and classic
// views (300 x 200 each), the blend of the default design in both.
TEST_F (ForgePageGallery, DrawsTheRailAndBothViewsOfTheSlot)
{
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        auto panel = themedPage (descriptor);

        auto& rail = *ForgePanelTestAccess::zDomainRail (*panel);
        rail.setSize (400, 32);
        rail.setRange (0.25f, 0.8f);
        rail.setPreview (0.5f);
        const auto railPicture = orlune::test::ui::paintToImage (rail);
        auto& slot = *ForgePanelTestAccess::visualizerSlot (*panel);
        slot.setSize (300, 200);
        const auto atlasPicture = orlune::test::ui::paintToImage (slot);
        slot.toggleMode();
        const auto classicPicture = orlune::test::ui::paintToImage (slot);

        juce::Image sheet (juce::Image::ARGB, 620, 250, true);
        {
            juce::Graphics g (sheet);
            g.fillAll (ForgePanelTestAccess::forgeMaterial (*panel).shell.background);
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
        {
            EXPECT_LE (orlune::test::ui::nearestDistance (railPicture, {px + 2, cy - 1, 3, 3}, juce::Colour (0xffd05c00u)), 24);
        }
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
} // namespace forge_page_gallery_test

namespace forge_page_gallery_test
{
// Rows 1 and 9: the bottom rows of the inspector (status, RESET, SEND TO LIVE OSCILLATOR) in
// each send state, stacked in one picture; the status text is inked and takes its state's colour.
TEST_F (ForgePageGallery, DrawsTheSendStates)
{
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        auto panel = themedPage (descriptor);
        const auto strip = ForgePanelTestAccess::sendStatusLabel (*panel)
                               .getBounds()
                               .getUnion (ForgePanelTestAccess::resetButton (*panel).getBounds())
                               .getUnion (ForgePanelTestAccess::sendButton (*panel).getBounds())
                               .expanded (4);
        juce::Image sheet (juce::Image::ARGB, strip.getWidth(), strip.getHeight() * 5, true);
        juce::Graphics g (sheet);
        const char* texts[] = {"Idle", "Sending...", "Applied", "Send failed", "Resetting..."};
        for (int state = 0; state < 5; ++state)
        {
            ForgePanelTestAccess::sendState (*panel) = state;
            ForgePanelTestAccess::updateSendStatusUI (*panel);
            ASSERT_EQ (ForgePanelTestAccess::sendStatusLabel (*panel).getText(), texts[state]);
            const auto picture = orlune::test::ui::paintToImage (*panel);
            g.drawImageAt (picture.getClippedImage (strip), 0, state * strip.getHeight());

            const auto label = ForgePanelTestAccess::sendStatusLabel (*panel).getBounds().reduced (2);
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, label, picture.getPixelAt (label.getX(), label.getY())), 15)
                << texts[state];
        }
        orlune::test::ui::writeToGallery (sheet, "dedav-send-states-" + descriptor.key + ".png");
    }
}
} // namespace forge_page_gallery_test
