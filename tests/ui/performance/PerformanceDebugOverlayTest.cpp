/*
 * Checks the diagnostics box of the performance page in three stages: the text lines made from an
 * engine state, the box's place and ink when painted over a plain ground, and the page that shows
 * it. One sample state feeds the first two stages and gives 20 lines; the variations change one
 * part of it and look at the line concerned. The box grows upwards with its number of lines, so a
 * missing line moves its top. The page tests compare whole pictures and therefore need a page that
 * paints the same twice. The processor is shared by the suite, while pages are made inside a test.
 */
#include "processor/PluginProcessor.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/performance/PerformanceRenderEngine.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A running helix scene on a software driver, as the engine reports it.
PerformanceRenderEngine::DebugOverlayState debugOverlayOfALiveHelix()
{
    // The timings carry more digits than the box shows, so the expected lines also prove the
    // rounding: 16.683 reads 16.68 and 3.276 reads 3.28.
    PerformanceRenderEngine::DebugOverlayState state;
    auto& s = state.status;
    s.fps = 59.94;
    s.smoothedFrameMs = 16.683;
    s.smoothedUpdateMs = 0.414;
    s.smoothedRenderMs = 3.276;
    s.hdrActive = true;
    s.bloomTargetsReady = s.wideTargetsReady = true;
    s.genomeReady = true;
    s.genomeStatus = "R5.2 genome topology/pass, mesh uploaded";
    s.helixRendererPresent = true;
    s.helixMeshSamples = 1536;
    s.helixBackboneVertices = 73728;
    s.helixRungVertices = 24576;
    s.helixNodeInstances = 192;
    s.atlasTextureState = 1;
    s.glVersion = "4.5 (Core Profile) Mesa 22.3.6";
    s.glslVersion = "4.50";
    s.glRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
    state.scene.qualityTier = 2;
    state.scene.particleCount = 112;
    state.scene.nodeCount = 32;
    state.scene.gridWidth = 120;
    state.scene.gridHeight = 68;
    state.scene.bloomEnabled = true;
    auto& atlas = state.atlas;
    atlas.valid = atlas.realPreview = true;
    atlas.frameCount = 64;
    atlas.samplesPerFrame = 256;
    atlas.activeFrameIndex = 12;
    atlas.structureClass = 2;
    atlas.confidence = 0.834f;
    state.semanticSurface = true;
    return state;
}

// Holds one processor for the whole suite. A page refers to it and so has to be gone before the
// suite is torn down, which a page local to its test ensures.
class PerformanceDebugOverlayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    static juce::Image paintedOver (juce::Colour ground, const juce::StringArray& lines)
    {
        // The same size as the page in the last test, so the coordinates in both tests are the
        // same.
        auto image = orlune::test::ui::blankImage (1340, 832);
        juce::Graphics g (image);
        g.fillAll (ground);
        PerformanceRenderEngine::paintDebugOverlay (g, {0.0f, 0.0f, 1340.0f, 832.0f}, lines);
        return image;
    }

    // Whether any pixel of row y between x0 and x1 differs between the two images.
    static bool rowDiffers (const juce::Image& a, const juce::Image& b, int y, int x0, int x1)
    {
        // The pixel at x1 is not looked at, so 840 to 1320 covers a box 480 px wide that starts at
        // 840.
        for (int x = x0; x < x1; ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;
        return false;
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST_F (PerformanceDebugOverlayTest, TheLinesNameTimingsSwitchesHelixAtlasAndDriver)
{
    const auto lines = PerformanceRenderEngine::debugOverlayLines (debugOverlayOfALiveHelix());
    // The order matters as much as the text, because the cases in the next test address these
    // lines by number.
    const char* expected[] = {
        "Performance render engine: root OpenGL surface",
        "FPS 59.9   frame 16.68 ms",
        "update 0.41 ms   render 3.28 ms",
        "particles 112   nodes 32",
        "field 120x68",
        "quality High   HDR on   bloom on   wide on",
        "ZOZ opts: orbit on   note-rungs on   dof off   stage off   semantic on",
        "style R5.2 genome-correct luxury",
        "R5.2 mesh ready   R5.2 genome topology/pass, mesh uploaded",
        "R5.2 bp 1536   backbone v 73728   rung v 24576   glints 192",
        "atlas: real",
        "atlas proof: off",
        "atlas dims: 64 x 256",
        "atlas class: Dense",
        "atlas confidence: 0.83",
        "atlas active: 12 / 64",
        "atlas tex: uploaded",
        "GL 4.5 (Core Profile) Mesa 22.3.6",
        "GLSL 4.50",
        "renderer llvmpipe (LLVM 15.0.6, 256 bits)",
    };
    // Stops the test when the count is off, before the loop indexes both lists up to 20.
    ASSERT_EQ (lines.size(), 20);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (lines[i], expected[i]) << "line " << i + 1;
}

TEST_F (PerformanceDebugOverlayTest, MissingPartsLongTextsAndOddValuesReadAsTheyShould)
{
    // One change to the sample state, with the line it should alter and the total afterwards. The
    // total shows whether a line was dropped or merely reworded.
    struct Case
    {
        const char* what;
        std::function<void (PerformanceRenderEngine::DebugOverlayState&)> change;
        int line; // 1-based, in the changed state's lines
        juce::String text;
        int count;
    };
    const juce::String hundred = juce::String::repeatedString ("0123456789", 10);
    const juce::String longDriver = juce::String::repeatedString ("abcdefghij", 8);
    const Case cases[] = {
        {"no helix renderer", [] (auto& s) { s.status.helixRendererPresent = false; }, 10, "atlas: real", 19},
        {"a long status", [&] (auto& s) { s.status.genomeStatus = hundred; }, 9, "R5.2 mesh ready   " + hundred.substring (0, 62), 20},
        {"no mesh", [] (auto& s) { s.status.genomeReady = false; }, 9, "R5.2 fallback   R5.2 genome topology/pass, mesh uploaded", 20},
        {"tier 7", [] (auto& s) { s.scene.qualityTier = 7; }, 6, "quality Unknown   HDR on   bloom on   wide on", 20},
        {"bloom off with its targets",
         [] (auto& s) { s.scene.bloomEnabled = false; }, 6, "quality High   HDR on   bloom off   wide off", 20},
        {"no HDR, no wide target",
         [] (auto& s)
         {
             s.status.hdrActive = false;
             s.status.wideTargetsReady = false;
         },
         6, "quality High   HDR fallback   bloom on   wide off", 20},
        {"class 9", [] (auto& s) { s.atlas.structureClass = 9; }, 14, "atlas class: Structured", 20},
        {"texture state 0", [] (auto& s) { s.status.atlasTextureState = 0; }, 17, "atlas tex: missing", 20},
        {"texture state 2", [] (auto& s) { s.status.atlasTextureState = 2; }, 17, "atlas tex: stale", 20},
        {"an atlas of fallback data", [] (auto& s) { s.atlas.realPreview = false; }, 11, "atlas: fallback", 20},
        {"no atlas", [] (auto& s) { s.atlas.valid = false; }, 11, "atlas: off", 20},
        {"the classic scene", [] (auto& s) { s.renderStyle = 0; }, 8, "style classic shader", 20},
        {"a long driver name", [&] (auto& s) { s.status.glRenderer = longDriver; }, 20, "renderer " + longDriver.substring (0, 54), 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh state for each case, so that changes do not add up.
        auto state = debugOverlayOfALiveHelix();
        c.change (state);
        const auto lines = PerformanceRenderEngine::debugOverlayLines (state);
        ASSERT_EQ (lines.size(), c.count);
        EXPECT_EQ (lines[c.line - 1], c.text);
    }
}

TEST_F (PerformanceDebugOverlayTest, TheBoxSitsAboveTheBottomRightWithItsLinesInInk)
{
    const auto lines = PerformanceRenderEngine::debugOverlayLines (debugOverlayOfALiveHelix());
    // The height is 20 px plus 18 per line: 20 lines give 380. The right side stays 20 px from the
    // area's edge and the bottom at 764, so 19 lines start 18 px lower, at 402.
    EXPECT_EQ (PerformanceRenderEngine::debugOverlayBounds ({0.0f, 0.0f, 1340.0f, 832.0f}, 20),
               juce::Rectangle<float> (840.0f, 384.0f, 480.0f, 380.0f));
    EXPECT_EQ (PerformanceRenderEngine::debugOverlayBounds ({0.0f, 0.0f, 1340.0f, 832.0f}, 19).getY(), 402.0f);

    // Over grey the dark box shows exactly where it is.
    const juce::Colour grey (0xff808080);
    const auto overGrey = paintedOver (grey, lines);
    // The four points lie 2 px outside the box on the left, top, bottom and right, which leaves a
    // little room for a smoothed edge.
    EXPECT_TRUE (orlune::test::ui::pixelMatches (overGrey, 838, 600, grey));
    EXPECT_TRUE (orlune::test::ui::pixelMatches (overGrey, 1000, 382, grey));
    EXPECT_TRUE (orlune::test::ui::pixelMatches (overGrey, 1000, 766, grey));
    EXPECT_TRUE (orlune::test::ui::pixelMatches (overGrey, 1322, 600, grey));
    // Both points lie inside the box but outside its text, which fills x 854 to 1306 from y 394
    // down. A glyph in the light ink there would spoil the reading.
    EXPECT_LT (overGrey.getPixelAt (846, 600).getBrightness(), grey.getBrightness() - 0.15f);
    EXPECT_LT (overGrey.getPixelAt (1310, 390).getBrightness(), grey.getBrightness() - 0.15f);

    // Over black each line's text is drawn in its place in the light ink at its alpha, and
    // nothing below the last line.
    const auto overBlack = paintedOver (juce::Colours::black, lines);
    const auto ink = juce::Colour (0xbddbebf5);
    // The ink's alpha is 0xbd, 189 of 255 or about 0.74, so on black its red of 219 comes out near
    // 162. The dark box beneath the text leaves black nearly unchanged, which the tolerance of 28
    // has to cover together with the smoothing of the glyphs.
    const auto inkOverBlack = juce::Colours::black.interpolatedWith (ink.withAlpha (1.0f), ink.getFloatAlpha());
    for (int i = 0; i < 20; ++i)
    {
        const juce::Rectangle<int> row (854, 394 + 18 * i, 452, 18);
        EXPECT_GT (orlune::test::ui::countPixelsDifferingFrom (overBlack, row, juce::Colours::black), 40) << "line " << i + 1;
        EXPECT_LE (orlune::test::ui::nearestDistance (overBlack, row, inkOverBlack), 28) << "line " << i + 1;
    }
    // The strip from 756 to 760 is below the last line and still inside the box, which ends at
    // 764.
    EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (overBlack, {854, 756, 452, 4}, juce::Colours::black, 12), 0);
    // The first line's text is short of the box's right side: it is not cut or padded.
    EXPECT_EQ (orlune::test::ui::countPixelsDifferingFrom (overBlack, {1200, 396, 100, 14}, juce::Colours::black, 12), 0);
}

TEST_F (PerformanceDebugOverlayTest, ThePageDrawsTheBoxOnlyWhileItsFlagAndTheEnginesAreBothSet)
{
    PerformancePagePanel page (*processor, processor->getPresetManager());
    page.setSize (1340, 832);
    // The reference picture, taken before either flag is touched.
    const auto plain = orlune::test::ui::paintToImage (page);
    for (const auto& [pageFlag, engineFlag] : {std::pair{true, false}, std::pair{false, true}})
    {
        PerformancePagePanelTestAccess::debugOverlayVisible (page) = pageFlag;
        PerformancePagePanelTestAccess::renderEngine (page).debugOverlayVisible = engineFlag;
        EXPECT_TRUE (orlune::test::ui::sameImages (orlune::test::ui::paintToImage (page), plain))
            << "page " << pageFlag << ", engine " << engineFlag;
    }

    // No context was ever made: no helix renderer, 19 lines from y 402.
    PerformancePagePanelTestAccess::debugOverlayVisible (page) = true;
    PerformancePagePanelTestAccess::renderEngine (page).debugOverlayVisible = true;
    const auto shown = orlune::test::ui::paintToImage (page);
    // The rows bracket the box from 402 to 764: just above it nothing changes, just inside both
    // ends something does, and below it the full width of the page is as before. The last check
    // covers what lies to the left.
    EXPECT_FALSE (rowDiffers (shown, plain, 401, 840, 1320));
    EXPECT_TRUE (rowDiffers (shown, plain, 404, 840, 1320));
    EXPECT_TRUE (rowDiffers (shown, plain, 762, 840, 1320));
    EXPECT_FALSE (rowDiffers (shown, plain, 765, 0, 1340));
    EXPECT_FALSE (rowDiffers (shown, plain, 600, 0, 838));

    // What people look at: the page under the box of a running helix.
    PerformancePagePanelTestAccess::debugOverlayVisible (page) = false;
    // The page's own box is off for this picture; its 19 lines would otherwise lie under the 20
    // lines painted by hand.
    auto picture = orlune::test::ui::paintToImage (page);
    {
        // The inner block ends the Graphics before the image is written out.
        juce::Graphics g (picture);
        PerformanceRenderEngine::paintDebugOverlay (g, page.getLocalBounds().toFloat(),
                                                    PerformanceRenderEngine::debugOverlayLines (debugOverlayOfALiveHelix()));
    }
    orlune::test::ui::writeToGallery (picture, "performance-debug-overlay.png");
}
