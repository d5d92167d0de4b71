#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class PerformancePagePanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }
    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST_F (PerformancePagePanelTest, EveryStartClearsTheTransientFlagsAndOnlyTheFirstStartsTheMode)
{
    PerformancePagePanel page (*processor, processor->getPresetManager());
    EXPECT_EQ (page.telemetryFrame.sequence, 0u) << "the page captures once when it is built";
    EXPECT_EQ (page.renderEngine.telemetrySource, &page.telemetryBridge);
    EXPECT_EQ (page.renderEngine.renderStyle.load(), 1);

    for (int start = 0; start < 2; ++start)
    {
        SCOPED_TRACE (start);
        page.browserBackdropActive = true;
        page.backdropSnapshotActive = true;
        page.liveViewSuspended = true;
        page.macroGestureActive.fill (1);
        const auto sequence = page.telemetryFrame.sequence;

        page.startPerformanceMode();

        EXPECT_FALSE (page.browserBackdropActive);
        EXPECT_FALSE (page.backdropSnapshotActive);
        EXPECT_FALSE (page.liveViewSuspended);
        for (const auto flag : page.macroGestureActive)
            EXPECT_EQ (flag, 0);
        EXPECT_TRUE (page.performanceModeActive);
        EXPECT_TRUE (page.engineReady);
        EXPECT_TRUE (page.renderEngine.performanceModeActive.load());
        EXPECT_TRUE (page.isTimerRunning());
        EXPECT_EQ (page.getTimerInterval(), 33);
        // The first start captures a second frame for the scene to start from.
        EXPECT_EQ (page.telemetryFrame.sequence, sequence + (start == 0 ? 2u : 1u));
    }
    EXPECT_FALSE (page.openGLContext->isAttached()) << "the page is on no window";

    // The tick: one fresh frame each time, published with one allocation (and the release of
    // the frame it replaces); the genome's steps allocate nothing while the sound stands still
    // (after the first tick has sized their storage) but the copy of the catalog entry, and its
    // release, that each wavetable slot's rung in the window reads its table's name from.
    page.timerCallback();
    const auto sequence = page.telemetryFrame.sequence;
    const auto& window = page.genomeModel.snapshot.visibleHandles;
    const auto tableRungs = (size_t)std::count_if (window.begin(), window.end(), [] (const juce::Identifier& handle)
                                                   { return handle == juce::Identifier ("OSC1_WT_TABLE")
                                                            || handle == juce::Identifier ("OSC2_WT_TABLE"); });
    {
        orlune::test::ScopedAllocationCount heapCalls;
        page.timerCallback();
        EXPECT_LE (heapCalls.count(), 2u + 2u * tableRungs);
    }
    EXPECT_EQ (page.telemetryFrame.sequence, sequence + 1);
    EXPECT_EQ (page.telemetryBridge.latestFrame()->sequence, sequence + 1);

    page.setPremiumBrowserBackdropActive (true);
    EXPECT_TRUE (page.browserBackdropActive);
    EXPECT_TRUE (page.backdropSnapshotActive);
    page.stopPerformanceMode();
    EXPECT_FALSE (page.performanceModeActive);
    EXPECT_FALSE (page.browserBackdropActive);
    EXPECT_FALSE (page.renderEngine.performanceModeActive.load());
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
    EXPECT_LE (orlune::test::ui::colourDistance (image.getPixelAt (30, 300),
                                                 juce::Colour (PerformancePagePanel::unattachedFill)),
               8);
    page.stopPerformanceMode();
}
