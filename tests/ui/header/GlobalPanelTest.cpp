/*
 * Opens the editor through the fixture and checks its global page: where the band above the LFO
 * hub places its parts, that the quality box drives the oversampling parameter, and that the page
 * paints the window background of the theme in use. The page belongs to the editor, so the tests
 * resize and read it in place.
 */
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/editor/FeatureHelpHotspot.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/widgets/LogoPanel.h"
#include "ui/header/GlobalPanel.h"
#include "ui/modulation/LfoHubPanel.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class GlobalPanelTest : public OpenEditorTestFixture
{
};
} // namespace

TEST_F (GlobalPanelTest, BandHoldsLogoSelectorAndHelpAboveTheLfoHub)
{
    using Rect = juce::Rectangle<int>;
    auto& page = *PluginEditorTestAccess::globalPanel (*editor);

    page.setSize (1000, 700);
    EXPECT_EQ (page.logo->getBounds(), Rect (10, 10, 480, 100));
    EXPECT_EQ (page.oversamplingBox.getBounds(), Rect (675, 47, 150, 25));
    EXPECT_EQ (page.oversamplingLabel.getRight(), page.oversamplingBox.getX());
    EXPECT_EQ (page.helpHotspot->getBounds(), Rect (966, 10, 24, 24));
    EXPECT_FALSE (page.helpHotspot->isVisible()) << "laid out, hidden while help mode is off";

    // The editor's page size leaves the hub everything below the 120 px band.
    page.setSize (1060, 670);
    // The hub keeps 5 px free on each side: 1060 - 10 = 1050 wide, and 670 - 120 - 10 = 540 high.
    EXPECT_EQ (page.lfoHub->getBounds(), Rect (5, 125, 1050, 540));

    // Below 10 px the hub gets no height at all, never a negative one.
    page.setSize (1000, 8);
    EXPECT_EQ (page.lfoHub->getHeight(), 0);
    EXPECT_EQ (page.logo->getHeight(), 0);
}

TEST_F (GlobalPanelTest, EachQualityItemSetsItsOversamplingValueAtOnce)
{
    auto& page = *PluginEditorTestAccess::globalPanel (*editor);
    auto& oversampling = *processor->getValueTreeState().getParameter ("OVERSAMPLING");
    // Item ids start at 1 and parameter values at 0, so id 3 sets 2. Neighbouring ids differ,
    // because a combo box reports only a changed selection, and the list ends on 3 for the text
    // check below.
    for (int id : {3, 1, 2, 3})
    {
        SCOPED_TRACE (page.oversamplingBox.getItemText (id - 1));
        page.oversamplingBox.setSelectedId (id, juce::sendNotificationSync);
        EXPECT_EQ (oversampling.convertFrom0to1 (oversampling.getValue()), (float)(id - 1));
    }
    EXPECT_EQ (page.oversamplingBox.getText(), "4x (Ultra)");
    oversampling.setValueNotifyingHost (oversampling.getDefaultValue());
}

TEST_F (GlobalPanelTest, PaintsTheWindowBackgroundOfItsLook)
{
    auto& page = *PluginEditorTestAccess::globalPanel (*editor);
    page.setSize (1060, 670);
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        editor->applyThemeByKey (key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        const auto picture = orlune::test::ui::paintToImage (page);
        const auto background =
            PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId);
        // x 2 lies left of the hub, which starts at x 5 on a page of this size, so the page's own
        // background shows there.
        EXPECT_TRUE (orlune::test::ui::pixelMatches (picture, 2, 300, background, 0));
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (picture, page.oversamplingLabel.getBounds(), background),
                   20)
            << "\"Quality\" is drawn";
    }
}
