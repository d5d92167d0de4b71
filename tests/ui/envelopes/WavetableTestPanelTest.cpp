/*
 * Checks the page that shows four envelope panels, each inside a titled frame, as it sits in an
 * open editor. The tests take that page from the editor, size it or swap its look, and then
 * compare bounds and painted pixels; one test sends shapes through the panels' callbacks and reads
 * them back from the processor. Panel, frame and processor envelope belong together by index, so
 * the order of the four is part of what is tested.
 */
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/editor/EditorTestFixture.h"
#include "ui/envelopes/AdvancedEnvelopePanel.h"
#include "ui/envelopes/WavetableTestPanel.h"
#include "ui/foundation/lookandfeel/CustomLookAndFeel.h"
#include "ui/foundation/theme/ThemeManager.h"
#include "ui/foundation/theme/ThemePalette.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class WavetableTestPanelTest : public OpenEditorTestFixture
{
protected:
    // The page belongs to the editor. Changes such as a local look must therefore be undone before
    // a test ends.
    WavetableTestPanel& page() { return *PluginEditorTestAccess::envelopePage (*editor); }

    // Pixels of the frames' title strips that change when the titles are taken away: drawn
    // text makes many.
    static int envelopePageTitleInk (WavetableTestPanel& p, const juce::Image& withTitles, size_t frame)
    {
        // The order has to match the frames, since the titles are put back by index after the
        // second paint. The page then looks as it did before the call.
        const auto texts = juce::StringArray ({"AMP ENV", "FILTER ENV", "MOD ENV 1", "MOD ENV 2"});
        for (auto& group : p.groups)
            group.setText ({});
        const auto without = orlune::test::ui::paintToImage (p);
        for (size_t i = 0; i < p.groups.size(); ++i)
            p.groups[i].setText (texts[(int)i]);
        // The title sits on the top edge of its frame, so the uppermost 14 px are enough. The
        // image passed in must show the page at its present size and in its present look, or the
        // two would differ for other reasons.
        const auto strip = p.groups[frame].getBounds().withHeight (14);
        int changed = 0;
        for (int y = strip.getY(); y < strip.getBottom(); ++y)
            for (int x = strip.getX(); x < strip.getRight(); ++x)
                changed +=
                    orlune::test::ui::colourDistance (withTitles.getPixelAt (x, y), without.getPixelAt (x, y)) > 40;
        return changed;
    }
};
} // namespace

TEST_F (WavetableTestPanelTest, FourFramesInATwoByTwoGridWithTheirEnvelopesInside)
{
    using Rect = juce::Rectangle<int>;
    auto& p = page();
    p.setSize (1000, 700);

    struct Cell
    {
        const char* frame;
        Rect frameBounds, panelBounds;
    };
    // A margin of 10 px leaves 980 x 680, or four cells of 490 x 340. Taking 5 px from each side
    // of a cell gives frames of 480 x 330 at 15 and 505 across, 15 and 355 down. A panel lies 5 px
    // inside its frame, but 20 px below the top to leave room for the title: 330 - 25 = 305.
    const Cell cells[] = {{"AMP ENV", {15, 15, 480, 330}, {20, 35, 470, 305}},
                          {"FILTER ENV", {15, 355, 480, 330}, {20, 375, 470, 305}},
                          {"MOD ENV 1", {505, 15, 480, 330}, {510, 35, 470, 305}},
                          {"MOD ENV 2", {505, 355, 480, 330}, {510, 375, 470, 305}}};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (cells[i].frame);
        EXPECT_EQ (p.groups[i].getText(), cells[i].frame);
        EXPECT_EQ (p.groups[i].getBounds(), cells[i].frameBounds);
        EXPECT_EQ (p.envelopePanels[i]->getBounds(), cells[i].panelBounds);
        EXPECT_EQ (p.envelopePanels[i]->envIndexA, (int)i);
        EXPECT_EQ (p.envelopePanels[i]->displayMode, AdvancedEnvelopePanel::Full);
        // The panel lies in front of its frame.
        EXPECT_GT (p.getIndexOfChildComponent (p.envelopePanels[i].get()), p.getIndexOfChildComponent (&p.groups[i]));
    }

    // Odd sizes: the right column and the bottom row take the odd pixel.
    p.setSize (1001, 701);
    // 1001 - 20 = 981 divides into 490 and 491, and the wider right cell less 10 px gives 481. The
    // height works the same way: 701 leaves 340 and 341, hence 331.
    EXPECT_EQ (p.groups[3].getBounds(), Rect (505, 355, 481, 331));

    // With no room the margins must not produce negative sizes; all bounds come out empty.
    p.setSize (0, 0);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (p.groups[i].getBounds().isEmpty());
        EXPECT_TRUE (p.envelopePanels[i]->getBounds().isEmpty());
    }
}

TEST_F (WavetableTestPanelTest, ShapeEditsOfEachFrameReachTheProcessorUnderItsIndex)
{
    // The marked middle point tells which envelope received the shape.
    const auto shape = [] (double middle)
    {
        return "[{\"t\":0,\"l\":0,\"c\":0},{\"t\":" + juce::String (middle) +
               ",\"l\":1,\"c\":0},{\"t\":1,\"l\":0,\"c\":0}]";
    };
    // Reads the shape back as the processor holds it. Anything other than three points gives -1,
    // which matches none of the expected times. The lambda captures nothing, which works because
    // the processor is not a member of the single test object.
    const auto middleOf = [] (int envelope)
    {
        const auto parsed = juce::JSON::parse (processor->getMsegPointsAsJson (envelope));
        const auto* points = parsed["points"].getArray();
        return points != nullptr && points->size() == 3 ? (double)(*points)[1]["t"] : -1.0;
    };
    auto& p = page();
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (p.groups[(size_t)i].getText());
        auto& envelope = *p.envelopePanels[(size_t)i];
        // Calls the callback as the panel would, with the panel's own index. The four middle times
        // 0.1, 0.3, 0.5 and 0.7 differ, so a shape stored under the wrong index would be noticed.
        envelope.onMsegChanged (envelope.envIndexA, shape (0.1 + 0.2 * i));
        EXPECT_NEAR (middleOf (i), 0.1 + 0.2 * i, 1.0e-6);
    }
}

TEST_F (WavetableTestPanelTest, BackgroundIsTheWindowSlotOfTheLookInForce)
{
    auto& p = page();
    p.setSize (300, 200);

    CustomLookAndFeel glacier;
    glacier.loadTheme (*ThemeManager::findThemeByKey ("orlune.glacier_drift"));
    p.setLookAndFeel (&glacier);
    // The point (5, 5) lies in the margin outside the frames, where the bare background shows.
    EXPECT_TRUE (orlune::test::ui::pixelMatches (orlune::test::ui::paintToImage (p), 5, 5, glacier.theme[1]));

    // Any other look: the first theme's window colour.
    juce::LookAndFeel_V4 plain;
    p.setLookAndFeel (&plain);
    EXPECT_TRUE (
        orlune::test::ui::pixelMatches (orlune::test::ui::paintToImage (p), 5, 5, makeTheme (ThemeID::emberNight)[1]));
    // Both looks are locals and the page outlives them, so it goes back to its inherited look
    // first.
    p.setLookAndFeel (nullptr);
}

TEST_F (WavetableTestPanelTest, GalleryShowsTheFourFramesInLightAndDark)
{
    auto& p = page();
    p.setSize (1060, 670);
    for (const char* key : {"orlune.ember_night", "orlune.paper_lantern"})
    {
        SCOPED_TRACE (key);
        editor->applyThemeByKey (key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // Two ticks, as on screen: the first settles the mode, the second shows the loop.
        for (auto& envelope : p.envelopePanels)
            for (int tick = 0; tick < 2; ++tick)
                envelope->timerCallback();
        // The picture is taken while the titles are in place. The ink check below clears and
        // restores them on the page, which leaves this image as it is for the gallery.
        const auto picture = orlune::test::ui::paintToImage (p);
        const auto background = PluginEditorTestAccess::lookAndFeel (*editor)->theme[1];
        EXPECT_TRUE (orlune::test::ui::pixelMatches (picture, 5, 5, background));
        for (size_t i = 0; i < p.groups.size(); ++i)
            EXPECT_GT (envelopePageTitleInk (p, picture, i), 30) << p.groups[i].getText() << " is drawn";
        orlune::test::ui::writeToGallery (picture, juce::String ("envelope-test-page") +
                                                       (juce::String (key).contains ("paper") ? "-light" : "") +
                                                       ".png");
    }
}
