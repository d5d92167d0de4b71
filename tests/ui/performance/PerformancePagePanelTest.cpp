/*
 * Drives a real PerformancePagePanel that sits on no window, so starting, ticking and stopping are
 * checked without an OpenGL context. Private state is read and set through
 * PerformancePagePanelTestAccess, and a tick is a direct call of the timer callback. The processor
 * is shared by the suite, while each test builds its own page and stops it at the end. The first
 * test follows the telemetry sequence number from construction through two starts and two ticks;
 * the second paints the page into an image and samples its pixels.
 */
#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class PerformancePagePanelTest : public ::testing::Test
{
protected:
    // Built once for the suite, not per test. The pages are constructed on this processor and its
    // preset manager, so it is released after the last test, when the pages, locals of the tests,
    // are gone.
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST_F (PerformancePagePanelTest, EveryStartClearsTheTransientFlagsAndOnlyTheFirstStartsTheMode)
{
    PerformancePagePanel page (*processor, processor->getPresetManager());
    EXPECT_EQ (PerformancePagePanelTestAccess::telemetryFrame (page).sequence, 0u) << "the page captures once when it is built";
    EXPECT_EQ (PerformancePagePanelTestAccess::renderEngine (page).telemetrySource, &PerformancePagePanelTestAccess::telemetryBridge (page));
    EXPECT_EQ (PerformancePagePanelTestAccess::renderEngine (page).renderStyle.load(), 1);

    for (int start = 0; start < 2; ++start)
    {
        SCOPED_TRACE (start);
        // The flags are raised by hand before both starts. A start that skipped the clearing
        // because the mode is already running would fail on the second pass.
        PerformancePagePanelTestAccess::browserBackdropActive (page) = true;
        PerformancePagePanelTestAccess::backdropSnapshotActive (page) = true;
        PerformancePagePanelTestAccess::liveViewSuspended (page) = true;
        PerformancePagePanelTestAccess::macroGestureActive (page).fill (1);
        // Read just before the start: the first one goes from 0 to 2, the second from 2 to 3.
        const auto sequence = PerformancePagePanelTestAccess::telemetryFrame (page).sequence;

        page.startPerformanceMode();

        EXPECT_FALSE (PerformancePagePanelTestAccess::browserBackdropActive (page));
        EXPECT_FALSE (PerformancePagePanelTestAccess::backdropSnapshotActive (page));
        EXPECT_FALSE (PerformancePagePanelTestAccess::liveViewSuspended (page));
        for (const auto flag : PerformancePagePanelTestAccess::macroGestureActive (page))
            EXPECT_EQ (flag, 0);
        EXPECT_TRUE (PerformancePagePanelTestAccess::performanceModeActive (page));
        EXPECT_TRUE (PerformancePagePanelTestAccess::engineReady (page));
        EXPECT_TRUE (PerformancePagePanelTestAccess::renderEngine (page).performanceModeActive.load());
        EXPECT_TRUE (page.isTimerRunning());
        EXPECT_EQ (page.getTimerInterval(), 33);
        // The first start captures a second frame for the scene to start from.
        EXPECT_EQ (PerformancePagePanelTestAccess::telemetryFrame (page).sequence, sequence + (start == 0 ? 2u : 1u));
    }
    EXPECT_FALSE (PerformancePagePanelTestAccess::openGLContext (page)->isAttached()) << "the page is on no window";

    // The tick: one fresh frame each time, published with one allocation (and the release of
    // the frame it replaces); the genome's steps allocate nothing while the sound stands still
    // (after the first tick has sized their storage) but the copy of the catalog entry, and its
    // release, that each wavetable slot's rung in the window reads its table's name from.
    PerformancePagePanelTestAccess::timerCallback (page);
    // Taken after the warm-up tick, so the measured tick below has to raise it by exactly one.
    const auto sequence = PerformancePagePanelTestAccess::telemetryFrame (page).sequence;
    const auto& window = PerformancePagePanelTestAccess::genomeModel (page).snapshot.visibleHandles;
    // With both table handles in the window the tick may make 2 + 2 x 2 = 6 heap calls, with
    // neither of them 2.
    const auto tableRungs = (size_t)std::count_if (window.begin(), window.end(), [] (const juce::Identifier& handle)
                                                   { return handle == juce::Identifier ("OSC1_WT_TABLE")
                                                            || handle == juce::Identifier ("OSC2_WT_TABLE"); });
    {
        // The count starts after the window has been searched, so the test's own work stays out of
        // the tick's budget.
        orlune::test::ScopedAllocationCount heapCalls;
        PerformancePagePanelTestAccess::timerCallback (page);
        EXPECT_LE (heapCalls.count(), 2u + 2u * tableRungs);
    }
    EXPECT_EQ (PerformancePagePanelTestAccess::telemetryFrame (page).sequence, sequence + 1);
    EXPECT_EQ (PerformancePagePanelTestAccess::telemetryBridge (page).latestFrame()->sequence, sequence + 1);

    page.setPremiumBrowserBackdropActive (true);
    EXPECT_TRUE (PerformancePagePanelTestAccess::browserBackdropActive (page));
    EXPECT_TRUE (PerformancePagePanelTestAccess::backdropSnapshotActive (page));
    // Stopped with the backdrop still up, so the stop has to take that down as well as end the
    // mode and the timer.
    page.stopPerformanceMode();
    EXPECT_FALSE (PerformancePagePanelTestAccess::performanceModeActive (page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::browserBackdropActive (page));
    EXPECT_FALSE (PerformancePagePanelTestAccess::renderEngine (page).performanceModeActive.load());
    EXPECT_FALSE (page.isTimerRunning());
}

TEST_F (PerformancePagePanelTest, WithoutOpenGLThePagePaintsItsOwnOpaqueGround)
{
    PerformancePagePanel page (*processor, processor->getPresetManager());
    page.setBounds (0, 0, 600, 360);
    page.startPerformanceMode();
    const auto image = orlune::test::ui::paintToImage (page);
    // The chrome darkens the ground towards the edges; nothing shows through anywhere.
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 255) << x << ", " << y;
    // A point near the left edge, where the chrome also paints, so the ground's colour is matched
    // within a distance of 8 and not exactly.
    EXPECT_LE (orlune::test::ui::colourDistance (image.getPixelAt (30, 300),
                                                 juce::Colour (PerformancePagePanel::unattachedFill)),
               8);
    page.stopPerformanceMode();
}
