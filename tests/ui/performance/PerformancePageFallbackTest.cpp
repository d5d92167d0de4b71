#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/BareXServer.h"
#include "ui/support/GlTestWindow.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

// Run by ctest on displays where no context can come up: one without GLX, and one where
// Mesa may only render indirectly (LIBGL_ALWAYS_INDIRECT=1). The page must not crash and
// paints its overlay over its own opaque ground.
TEST (PerformancePageFallbackChildProcess, WithoutAContextThePagePaintsItsOverlayOnAnOpaqueGround)
{
    orlune::test::ui::limitSoftwareRendererThreads();
    orlune::test::ui::ignoreXErrorsOnABareServer();
    MirewhelpAudioProcessor processor;
    PerformancePagePanel page (processor, processor.getPresetManager());
    page.setBounds (0, 0, 480, 300);
    page.addToDesktop (0);
    page.setVisible (true);
    page.startPerformanceMode();

    // Either the page never attached (no GLX) or it gave up on a context that did not come up.
    ASSERT_TRUE (orlune::test::pumpMessagesUntil (
        [&page] { return ! PerformancePagePanelTestAccess::openGLContext (page)->isAttached() || PerformancePagePanelTestAccess::isRenderingWithOpenGL (page); }, 60000));
    EXPECT_FALSE (PerformancePagePanelTestAccess::isRenderingWithOpenGL (page)) << "this display was meant to have no usable OpenGL";
    const auto sequence = PerformancePagePanelTestAccess::telemetryFrame (page).sequence;
    ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return PerformancePagePanelTestAccess::telemetryFrame (page).sequence >= sequence + 3; }, 60000))
        << "the tick runs on";

    const auto image = orlune::test::ui::paintToImage (page);
    orlune::test::ui::writeToGallery (image, "performance-unattached.png");
    for (const auto corner : {juce::Point<int> (0, 0), juce::Point<int> (479, 299), juce::Point<int> (40, 200)})
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 255) << "an opaque ground";
    bool overlayDrawn = false;
    for (int x = 70; x < 292 && ! overlayDrawn; ++x)
        for (int y = 38; y < 66 && ! overlayDrawn; ++y)
            overlayDrawn = image.getPixelAt (x, y).getPerceivedBrightness() > 0.5f;
    EXPECT_TRUE (overlayDrawn) << "the title is drawn over the ground";
    page.stopPerformanceMode();
    page.removeFromDesktop();
}
