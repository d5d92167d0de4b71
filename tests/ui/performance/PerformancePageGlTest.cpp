/*
 * Runs the page with a real OpenGL context in a window of its own and checks the drawn picture,
 * the restart counters and the pacing of frames. SetUp skips a test where the display offers no
 * matching format, and startShown reports whether a context came up, so both cases end in a skip
 * and not a failure. Drawing happens on the GL thread, so the tests pump messages until a counter
 * or flag there has moved on before they check it.
 */
#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/performance/PerformanceGlAvailability.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/BareXServer.h"
#include "ui/support/GlTestWindow.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class PerformancePageGl : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void SetUp() override
    {
        orlune::test::ui::limitSoftwareRendererThreads();
        orlune::test::ui::ignoreXErrorsOnABareServer();
        // Skipping in SetUp also skips the test body, so no page is built.
        if (! orlune::performance::displayOffersPerformanceGlFormat())
            GTEST_SKIP() << "the display offers no GLX frame-buffer configuration of the page's format";
    }

    // Shows the page in a window of its own, in the classic style at tier 0, and starts it;
    // false when no context comes up.
    static bool startShown (PerformancePagePanel& page, int width, int height)
    {
        // Style and tier are set before the start, so the first scene is already built with them.
        // The page needs a window on the desktop before its context can attach.
        PerformancePagePanelTestAccess::renderEngine (page).renderStyle = 0;
        PerformancePagePanelTestAccess::renderEngine (page).pendingQualityTier = 0;
        page.setBounds (0, 0, width, height);
        page.addToDesktop (0);
        page.setVisible (true);
        page.startPerformanceMode();
        return orlune::test::pumpMessagesUntil ([&page] { return PerformancePagePanelTestAccess::isRenderingWithOpenGL (page); }, 60000);
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};

// Mean colour of a rectangle of the picture.
juce::Colour meanColourOf (const juce::Image& image, juce::Rectangle<int> area)
{
    // The area must hold at least one pixel, since the sums are divided by n. The casts cut off
    // the fraction, so a mean of 127.9 becomes 127.
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            r += c.getRed();
            g += c.getGreen();
            b += c.getBlue();
            ++n;
        }
    return juce::Colour ((juce::uint8)(r / n), (juce::uint8)(g / n), (juce::uint8)(b / n));
}

// The row of the brightest pixel of column x.
int brightestRow (const juce::Image& image, int x)
{
    int best = 0;
    // Starting below zero lets the first pixel win even when it is black, and the strict
    // comparison keeps the topmost of equally bright rows.
    float brightness = -1.0f;
    for (int y = 0; y < image.getHeight(); ++y)
        if (const auto v = image.getPixelAt (x, y).getPerceivedBrightness(); v > brightness)
        {
            brightness = v;
            best = y;
        }
    return best;
}
} // namespace

TEST_F (PerformancePageGl, ThePageRendersTheClassicSceneStartsOnceAndLetsGoWhenStopped)
{
    PerformancePagePanel page (*processor, processor->getPresetManager());
    if (! startShown (page, 640, 360))
        GTEST_SKIP() << "no OpenGL 3.2 core context came up";

    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&page] { return PerformancePagePanelTestAccess::renderEngine (page).copyStatus().framesDrawn >= 30; },
                                                  300000));
    const auto running = PerformancePagePanelTestAccess::renderEngine (page).copyStatus();
    EXPECT_EQ (running.contextsCreated, 1);
    EXPECT_EQ (running.sceneRestarts, 1);
    EXPECT_TRUE (page.isTimerRunning());
    EXPECT_EQ (page.getTimerInterval(), PerformancePagePanel::tickMs);

    // A second start only refreshes: no new context, no new scene.
    const auto sequence = PerformancePagePanelTestAccess::telemetryFrame (page).sequence;
    page.startPerformanceMode();
    EXPECT_GT (PerformancePagePanelTestAccess::telemetryFrame (page).sequence, sequence);
    // Two frames past the earlier count leave time for a second scene or context to show up in the
    // counters.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil (
        [&page, running] { return PerformancePagePanelTestAccess::renderEngine (page).copyStatus().framesDrawn >= running.framesDrawn + 2; }, 120000));
    const auto again = PerformancePagePanelTestAccess::renderEngine (page).copyStatus();
    EXPECT_EQ (again.contextsCreated, 1);
    EXPECT_EQ (again.sceneRestarts, 1);

    juce::Image picture;
    // The flag is shared by the test and the job on the GL thread. It is set last, so once the
    // test sees it true, the picture has been written.
    auto read = std::make_shared<std::atomic<bool>> (false);
    PerformancePagePanelTestAccess::openGLContext (page)->executeOnGLThread (
        [&page, &picture, read] (juce::OpenGLContext& context) {
            // The frame is drawn and read back in one job, so no other frame can come between the
            // two.
            PerformancePagePanelTestAccess::renderEngine (page).renderOpenGL (context, 640, 360);
            picture = orlune::test::ui::GlTestWindow::readPixels (640, 360);
            read->store (true);
        },
        false);
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([read] { return read->load(); }, 120000));
    orlune::test::ui::writeToGallery (picture, "performance-classic.png");

    // The stream band runs across the middle: brighter than the corners, cyan-leaning on the
    // left, amber-leaning on the right (its aura, a little off the core line).
    const auto bandColour = [&picture] (int x)
    {
        // The sample is 8 by 14 px, beginning 6 px under the brightest row: row 180 gives rows 186
        // to 199. The limit of 340 keeps the strip inside the 360 rows.
        const int row = brightestRow (picture, x);
        return meanColourOf (picture, {x - 4, juce::jlimit (0, 340, row + 6), 8, 14});
    };
    const auto left = bandColour (96);
    const auto right = bandColour (544);
    const auto core = picture.getPixelAt (320, brightestRow (picture, 320));
    // The squares end exactly at the picture's edges: 628 + 12 = 640 and 348 + 12 = 360.
    for (const auto corner : {juce::Rectangle<int> (0, 0, 12, 12), juce::Rectangle<int> (628, 0, 12, 12),
                              juce::Rectangle<int> (0, 348, 12, 12), juce::Rectangle<int> (628, 348, 12, 12)})
        EXPECT_LT (meanColourOf (picture, corner).getPerceivedBrightness(), core.getPerceivedBrightness() * 0.5f);
    EXPECT_GT (left.getBlue(), left.getRed()) << left.toDisplayString (false);
    EXPECT_GT (right.getRed(), right.getBlue()) << right.toDisplayString (false);

    page.stopPerformanceMode();
    EXPECT_FALSE (PerformancePagePanelTestAccess::openGLContext (page)->isAttached());
    EXPECT_FALSE (PerformancePagePanelTestAccess::renderEngine (page).performanceModeActive.load());
    EXPECT_FALSE (page.isTimerRunning());
    EXPECT_FALSE (PerformancePagePanelTestAccess::performanceModeActive (page));
    page.removeFromDesktop();
}

TEST_F (PerformancePageGl, EveryTickIsFollowedByARenderedFrame)
{
    PerformancePagePanel page (*processor, processor->getPresetManager());
    if (! startShown (page, 320, 180))
        GTEST_SKIP() << "no OpenGL 3.2 core context came up";
    // The test drives the ticks.
    page.stopTimer();

    for (int tick = 0; tick < 3; ++tick)
    {
        SCOPED_TRACE (tick);
        // A tick before the renderer is ready for its paced frame might ask for none, so each
        // round waits first. The count is taken before the tick, so that a frame drawn straight
        // away is not missed.
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&page] { return PerformancePagePanelTestAccess::readyForPacedFrame (page); }, 120000));
        const auto drawn = PerformancePagePanelTestAccess::renderEngine (page).copyStatus().framesDrawn;
        PerformancePagePanelTestAccess::timerCallback (page);
        EXPECT_TRUE (orlune::test::pumpMessagesUntil (
            [&page, drawn] { return PerformancePagePanelTestAccess::renderEngine (page).copyStatus().framesDrawn > drawn; }, 120000));
    }
    page.stopPerformanceMode();
    page.removeFromDesktop();
}
