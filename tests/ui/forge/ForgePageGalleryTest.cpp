#include "ui/forge/ForgePanelFixture.h"

#include "support/MessagePump.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace forge_page_gallery_test
{
class ForgePageGallery : public orlune::test::ui::ForgePanelFixture
{
};

// The whole page at 1060 x 670 in rows 1 and 9: the group titles, the four recipe names,
// every button caption, "FINISH", "AUTO SEND" and the status "Idle" carry ink of their own.
TEST_F (ForgePageGallery, DrawsThePageInThreeColumns)
{
    for (const std::size_t row : {std::size_t (0), std::size_t (8)})
    {
        const auto& descriptor = registry()[row];
        SCOPED_TRACE (descriptor.key);
        auto panel = makePanel (1060, 670);
        panel->applyThemeMaterials (buildMaterialsForDescriptor (descriptor));
        ASSERT_TRUE (orlune::test::pumpPostedMessages());
        EXPECT_EQ (panel->forgeMaterial.shell.tone, row == 8 ? 1 : 0);
        ASSERT_EQ (panel->sendStatusLabel.getText(), "Idle");

        const auto picture = orlune::test::ui::paintToImage (*panel);
        orlune::test::ui::writeToGallery (picture, "dedav-page-" + descriptor.key + ".png");
        const auto background = picture.getPixelAt (3, 3);

        // Three columns: a quarter, a half and a quarter of the width less the margins.
        EXPECT_EQ (panel->parentBankGroup.getBounds(), juce::Rectangle<int> (10, 10, 260, 650));
        EXPECT_EQ (panel->incubatorGroup.getBounds(), juce::Rectangle<int> (270, 10, 520, 650));
        EXPECT_EQ (panel->inspectorGroup.getBounds(), juce::Rectangle<int> (790, 10, 260, 650));

        std::vector<std::pair<juce::String, juce::Rectangle<int>>> inked;
        for (auto* group : {&panel->parentBankGroup, &panel->incubatorGroup, &panel->inspectorGroup})
            inked.emplace_back (group->getText(), group->getBounds().withHeight (22).reduced (20, 2));
        for (auto& selector : panel->parentSelectors)
            inked.emplace_back (selector->getText(), selector->getBounds().reduced (4));
        for (juce::Component* c : std::initializer_list<juce::Component*>{
                 &panel->mutateAllButton, &panel->saveButton, &panel->loadButton, &panel->exportButton,
                 &panel->saveToLibraryButton, &panel->sendButton, &panel->resetButton, &panel->finishLabel,
                 &panel->autoSendLabel, &panel->sendStatusLabel, &panel->osc1TargetButton, &panel->finishSelector})
            inked.emplace_back (c->getName().isNotEmpty() ? c->getName() : c->getTitle(), c->getBounds().reduced (2));
        for (const auto& [what, area] : inked)
        {
            SCOPED_TRACE (what);
            ASSERT_FALSE (area.isEmpty());
            EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, area, picture.getPixelAt (area.getX(), area.getY())), 15);
        }
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, panel->resetButton.getBounds(), background), 10);
    }
}
} // namespace forge_page_gallery_test
