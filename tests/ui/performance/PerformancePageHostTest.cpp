/*
 * Checks the page's own side, from preferences and macros to the painted chrome, without needing a
 * rendered scene. The tests set state through PerformancePagePanelTestAccess or the processor's
 * parameters, run a tick, a chrome update or a paint by hand, and read the result from fields, the
 * settings file, logged gestures or pixels. The processor and the global settings are shared by
 * the tests, and the page reads both when it is built, so a stored value must be in place before
 * makePage. TearDown clears the settings keys, labels and macro values it lists.
 */
#include "core/GlobalUiProps.h"
#include "processor/PluginProcessor.h"
#include "ui/performance/PerformancePageProbes.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/support/PerformancePagePanelTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <limits>

namespace
{
class PerformancePageHostTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { processor = std::make_unique<MirewhelpAudioProcessor>(); }
    static void TearDownTestSuite() { processor.reset(); }

    void TearDown() override
    {
        // The keys are removed so that a page built in the next test starts from the defaults, and
        // the save makes the file on disk agree, which storedOnDisk reads.
        auto& settings = orlune::ui::getGlobalUiProps();
        for (const char* key : {"performanceQualityTier", "performanceBrightnessMode", "performanceBloomEnabled",
                                "performanceBloomAmountMode", "genomeAutoOrbitEnabled", "genomeSemanticSurfaceVisible"})
            settings.removeValue (key);
        settings.saveIfNeeded();
        auto& state = tree().state;
        state.removeProperty ("uiPresetName", nullptr);
        for (int i = 0; i < 8; ++i)
        {
            state.removeProperty ("MACRO" + juce::String (i + 1) + "_LABEL", nullptr);
            tree().getParameter ("MACRO" + juce::String (i + 1))->setValueNotifyingHost (0.0f);
        }
    }

    static juce::AudioProcessorValueTreeState& tree() { return processor->getValueTreeState(); }
    // Takes the page's index from 0, while the IDs count from 1: macro (3) reads MACRO4.
    static float macro (int i) { return tree().getRawParameterValue ("MACRO" + juce::String (i + 1))->load(); }

    std::unique_ptr<PerformancePagePanel> makePage()
    {
        return std::make_unique<PerformancePagePanel> (*processor, processor->getPresetManager());
    }

    // What the settings file on disk holds for a key ("<absent>" when nothing).
    static juce::String storedOnDisk (const char* key)
    {
        // The file is parsed afresh and the settings object in memory is passed over, so a value
        // counts only once it has really been saved. A file that is missing or does not parse
        // gives a null pointer.
        const auto xml = juce::parseXML (orlune::ui::getGlobalUiProps().getFile());
        if (xml == nullptr)
            return "<absent>";
        // JUCE's PropertiesFile writes each entry as a VALUE element with name and val attributes.
        for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == key)
                return value->getStringAttribute ("val");
        return "<absent>";
    }

    // Whether some pixel of the area is bright: drawn text shows its ink there.
    static bool holdsBrightInk (const juce::Image& image, juce::Rectangle<int> area)
    {
        // One pixel above 0.4 is enough, so the area must not take in other bright parts of the
        // chrome. Pixels outside the image read as transparent black and never count.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getPerceivedBrightness() > 0.4f)
                    return true;
        return false;
    }

    static inline std::unique_ptr<MirewhelpAudioProcessor> processor;
};
} // namespace

TEST_F (PerformancePageHostTest, EveryPreferenceIsLimitedSavedAtOnceAndHandedToTheRenderer)
{
    auto page = makePage();
    auto& engine = PerformancePagePanelTestAccess::renderEngine (*page);
    struct Case
    {
        const char* what;
        std::function<void (PerformancePagePanel&)> apply;
        const char* key;
        const char* stored;
        std::function<bool (PerformancePagePanel&)> rendererHasIt;
    };
    // The cases share one page and the toggles flip what is there: auto-orbit starts on, so one
    // toggle stores 0, and the surface is hidden by its first toggle and shown by its second.
    // Steps out of range are limited before they are stored and scaled: brightness -5 becomes -1,
    // which the renderer gets as -0.2.
    const Case cases[] = {
        {"tier 7", [] (auto& p) { PerformancePagePanelTestAccess::applyQualityTierPreference (p, 7); }, "performanceQualityTier", "3",
         [&engine] (auto&) { return engine.pendingQualityTier.load() == 3; }},
        {"tier -2", [] (auto& p) { PerformancePagePanelTestAccess::applyQualityTierPreference (p, -2); }, "performanceQualityTier", "0",
         [&engine] (auto&) { return engine.pendingQualityTier.load() == 0; }},
        {"brightness -5", [] (auto& p) { PerformancePagePanelTestAccess::applyBrightnessModePreference (p, -5); }, "performanceBrightnessMode", "-1",
         [&engine] (auto&) { return engine.pendingBrightnessOffset.load() == -0.2f; }},
        {"brightness 4", [] (auto& p) { PerformancePagePanelTestAccess::applyBrightnessModePreference (p, 4); }, "performanceBrightnessMode", "1",
         [&engine] (auto&) { return engine.pendingBrightnessOffset.load() == 0.2f; }},
        {"bloom amount -1", [] (auto& p) { PerformancePagePanelTestAccess::applyBloomAmountModePreference (p, -1); }, "performanceBloomAmountMode", "-1",
         [&engine] (auto&) { return engine.pendingBloomAmountOffset.load() == -0.18f; }},
        {"bloom amount 1", [] (auto& p) { PerformancePagePanelTestAccess::applyBloomAmountModePreference (p, 1); }, "performanceBloomAmountMode", "1",
         [&engine] (auto&) { return engine.pendingBloomAmountOffset.load() == 0.18f; }},
        {"bloom off", [] (auto& p) { PerformancePagePanelTestAccess::applyBloomEnabledPreference (p, false); }, "performanceBloomEnabled", "0",
         [&engine] (auto&) { return engine.pendingBloomEnabled.load() == 0; }},
        {"auto-orbit off", [] (auto& p) { PerformancePagePanelTestAccess::toggleAutoOrbitPreference (p); }, "genomeAutoOrbitEnabled", "0",
         [&engine] (auto& p) { return ! engine.autoOrbitEnabled.load() && (PerformancePagePanelTestAccess::interactionFlags (p) & 1) == 0; }},
        {"surface hidden", [] (auto& p) { PerformancePagePanelTestAccess::toggleSemanticSurfaceVisible (p); }, "genomeSemanticSurfaceVisible", "0",
         [] (auto& p) { return ! PerformancePagePanelTestAccess::viewSettings (p).semanticSurfaceVisible; }},
        {"surface shown", [] (auto& p) { PerformancePagePanelTestAccess::toggleSemanticSurfaceVisible (p); }, "genomeSemanticSurfaceVisible", "1",
         [] (auto& p) { return PerformancePagePanelTestAccess::viewSettings (p).semanticSurfaceVisible; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        c.apply (*page);
        EXPECT_EQ (storedOnDisk (c.key), c.stored);
        // Nothing may be left waiting for a later save, so the file already agrees with memory.
        EXPECT_FALSE (orlune::ui::getGlobalUiProps().needsToBeSaved());
        EXPECT_TRUE (c.rendererHasIt (*page));
    }

    // A page built now starts from what was stored.
    const auto next = makePage();
    // What is left are the last values: tier -2 was stored as 0 after tier 7 as 3, and brightness
    // 4 as 1 after -1.
    EXPECT_EQ (PerformancePagePanelTestAccess::viewSettings (*next).qualityTier, 0);
    EXPECT_EQ (PerformancePagePanelTestAccess::viewSettings (*next).brightnessMode, 1);
    EXPECT_FALSE (PerformancePagePanelTestAccess::viewSettings (*next).bloomEnabled);
    EXPECT_FALSE (PerformancePagePanelTestAccess::viewSettings (*next).autoOrbitEnabled);
    // Bit 0 is the auto-orbit, which was switched off above, so no flag remains.
    EXPECT_EQ (PerformancePagePanelTestAccess::interactionFlags (*next), 0);
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*next), orlune::performance::GenomeCameraStage::Overview);

    orlune::ui::getGlobalUiProps().setValue ("genomeStartupCamera", " FREE ");
    // The stored name is trimmed and its case ignored. The temporary page lives until the
    // comparison is done, so the stage can be read from it directly.
    EXPECT_EQ (PerformancePagePanelTestAccess::cameraStage (*makePage()), orlune::performance::GenomeCameraStage::Free);
    // TearDown does not list this key, so the test removes it itself.
    orlune::ui::getGlobalUiProps().removeValue ("genomeStartupCamera");
}

TEST_F (PerformancePageHostTest, TheChromeNamesThePresetAndEasesTheMacrosAfterShowingThemOnce)
{
    auto& state = tree().state;
    state.setProperty ("uiPresetName", "   ", nullptr);
    // Set before the page is built, because the page's first update happens in its constructor.
    tree().getParameter ("MACRO1")->setValueNotifyingHost (0.8f);
    auto page = makePage();
    EXPECT_EQ (PerformancePagePanelTestAccess::presetName (*page), "INIT PERFORMANCE");
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::macroDisplayValues (*page)[0], 0.8f) << "the first update shows the value at once";

    state.setProperty ("uiPresetName", "  Glass Choir ", nullptr);
    tree().getParameter ("MACRO1")->setValueNotifyingHost (0.2f);
    page->updateChromeFromClientState();
    EXPECT_EQ (PerformancePagePanelTestAccess::presetName (*page), "Glass Choir");
    // Each update covers 0.34 of the remaining distance: 0.8 - 0.6 * 0.34 = 0.596. The tick below
    // runs the same update once more and reaches 0.596 - 0.396 * 0.34 = 0.461.
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::macroDisplayValues (*page)[0], 0.8f - 0.6f * 0.34f);
    PerformancePagePanelTestAccess::timerCallback (*page);
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::macroDisplayValues (*page)[0], 0.596f + (0.2f - 0.596f) * 0.34f);

    // A macro the page is setting shows that value, whatever the parameter says.
    PerformancePagePanelTestAccess::macroDragValues (*page)[1] = 0.7f;
    PerformancePagePanelTestAccess::macroGestureActive (*page)[1] = 1;
    page->updateChromeFromClientState();
    // Compared exactly, as a dragged value is shown without easing. The parameter itself is still
    // 0.
    EXPECT_EQ (PerformancePagePanelTestAccess::macroDisplayValues (*page)[1], 0.7f);

    // After a preset change the values jump again.
    page->resetPerformanceVisualStateAfterPresetLoad();
    // 0.2 at once, where one more eased step from 0.372 would have given about 0.314. The drag of
    // macro 2 is dropped, so it falls back to its parameter's 0.
    EXPECT_FLOAT_EQ (PerformancePagePanelTestAccess::macroDisplayValues (*page)[0], 0.2f);
    EXPECT_EQ (PerformancePagePanelTestAccess::macroDisplayValues (*page)[1], 0.0f);
    EXPECT_EQ (PerformancePagePanelTestAccess::macroGestureActive (*page)[1], 0);
}

TEST_F (PerformancePageHostTest, TheTickRunsTheGenomeStepsAndDefersASnipeReturnDuringAnEdit)
{
    auto page = makePage();
    // The renderer's active flag without a context: the tick's genome steps run in full.
    PerformancePagePanelTestAccess::renderEngine (*page).performanceModeActive = true;
    struct Case
    {
        const char* what;
        std::function<void (PerformancePagePanel&)> arrange;
        // Expected state after a single tick: still in the snipe, on the way back, waiting to go
        // back, and readout on show.
        bool snipeAfter, returningAfter, pendingAfter, readoutAfter;
    };
    const Case cases[] = {
        {"idle", [] (auto&) {}, false, false, false, false},
        {"space let go in a snipe", [] (auto& p) { PerformancePagePanelTestAccess::snipeHeldByKey (p) = PerformancePagePanelTestAccess::snipeActive (p) = true; }, false, true, false, false},
        {"space let go during an edit",
         [] (auto& p)
         {
             // The flag claims the key is held, but no key is down in the test, so the tick sees
             // it as let go.
             PerformancePagePanelTestAccess::snipeHeldByKey (p) = PerformancePagePanelTestAccess::snipeActive (p) = true;
             // An open edit holds the return back: the snipe stays active and the return is only
             // noted as pending. The next case sets up that pending state without an edit, and
             // there the return starts.
             PerformancePagePanelTestAccess::semanticEditActive (p) = true;
             PerformancePagePanelTestAccess::editCoordinator (p).activeEdit.emplace();
             PerformancePagePanelTestAccess::editCoordinator (p).activeEdit->pickHandle = PerformancePagePanelTestAccess::editCoordinator (p).activeEdit->parameterId = "OSC1_ENGINE_TYPE";
             PerformancePagePanelTestAccess::readoutShowing (p) = true;
         },
         true, false, true, true},
        {"a pending return once the edit ended", [] (auto& p) { PerformancePagePanelTestAccess::snipeActive (p) = PerformancePagePanelTestAccess::snipeReturnPending (p) = true; }, false, true, false, false},
        // The readout follows its rung: with no rung under it any more, it hides.
        {"a readout follows its rung", [] (auto& p) { PerformancePagePanelTestAccess::readoutShowing (p) = true; }, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // One page serves all the cases, so everything the last tick may have left behind is
        // cleared before arrange sets what the case needs. A camera move or an edit still running
        // would change the next result.
        PerformancePagePanelTestAccess::snipeHeldByKey (*page) = PerformancePagePanelTestAccess::snipeActive (*page) = PerformancePagePanelTestAccess::snipeReturnPending (*page) = PerformancePagePanelTestAccess::snipeReturning (*page) = false;
        PerformancePagePanelTestAccess::semanticEditActive (*page) = PerformancePagePanelTestAccess::rungPressed (*page) = PerformancePagePanelTestAccess::readoutShowing (*page) = false;
        PerformancePagePanelTestAccess::cameraTransitionActive (*page) = false;
        PerformancePagePanelTestAccess::editCoordinator (*page).activeEdit.reset();
        // The snipe's rung stays in the strand.
        PerformancePagePanelTestAccess::snipeHandle (*page) = juce::Identifier ("OSC1_ENGINE_TYPE");
        c.arrange (*page);
        PerformancePagePanelTestAccess::timerCallback (*page);
        EXPECT_EQ (PerformancePagePanelTestAccess::snipeActive (*page), c.snipeAfter);
        EXPECT_EQ (PerformancePagePanelTestAccess::snipeReturning (*page), c.returningAfter);
        EXPECT_EQ (PerformancePagePanelTestAccess::snipeReturnPending (*page), c.pendingAfter);
        EXPECT_EQ (PerformancePagePanelTestAccess::readoutShowing (*page), c.readoutAfter);
        EXPECT_TRUE (PerformancePagePanelTestAccess::genomeModel (*page).ready) << "the tick captured the genome";
        EXPECT_TRUE (PerformancePagePanelTestAccess::cameraControllerReady (*page)) << "and ran the camera";
    }
    EXPECT_FALSE (PerformancePagePanelTestAccess::snipeHeldByKey (*page));
    EXPECT_EQ (PerformancePagePanelTestAccess::interactionFlags (*page), 1) << "auto-orbit only";
    PerformancePagePanelTestAccess::editCoordinator (*page).activeEdit.reset();
}

TEST_F (PerformancePageHostTest, StoppingOrBrowsingDuringAMacroDragEndsItsGestureOnce)
{
    for (const bool browse : {false, true})
    {
        SCOPED_TRACE (browse ? "browse" : "stop");
        auto page = makePage();
        page->startPerformanceMode();
        orlune::test::performance::MacroGestureLog log (tree());
        PerformancePagePanelTestAccess::pressedMacro (*page) = 2;
        // Opens a gesture towards the host that nothing in the test closes, so the one end in the
        // log has to come from suspending or stopping.
        PerformancePagePanelTestAccess::beginMacroGesture (*page, 2);
        PerformancePagePanelTestAccess::setMacroValueFromControl (*page, 2, 0.6f);
        if (browse)
            page->suspendLiveViewForBrowser();
        // Stopping twice, and after a suspend when browsing, shows that a gesture already closed
        // is not ended again. A second end without a begin would break the pairing a host relies
        // on.
        page->stopPerformanceMode();
        page->stopPerformanceMode();
        EXPECT_EQ (log.events, juce::StringArray ({"begin 2", "end 2"}));
        EXPECT_FALSE (PerformancePagePanelTestAccess::macroChangeGestureOpen (*page));
        EXPECT_EQ (PerformancePagePanelTestAccess::pressedMacro (*page), -1);
        EXPECT_EQ (PerformancePagePanelTestAccess::macroGestureActive (*page)[2], 0);
        if (browse)
        {
            // The stops above left the page inactive, so it is started again to see what a suspend
            // alone leaves behind.
            page->startPerformanceMode();
            page->suspendLiveViewForBrowser();
            EXPECT_TRUE (PerformancePagePanelTestAccess::backdropSnapshotActive (*page));
            EXPECT_TRUE (PerformancePagePanelTestAccess::liveViewSuspended (*page));
            EXPECT_FALSE (PerformancePagePanelTestAccess::performanceModeActive (*page));
            EXPECT_FALSE (page->isTimerRunning());
        }
    }
}

TEST_F (PerformancePageHostTest, TheMacroBankSitsHitsAndPlaysTheMacros)
{
    const auto layout = PerformancePagePanel::MacroBankLayout::forSize (1280.0f, 800.0f);
    EXPECT_FLOAT_EQ (layout.orbSize, 94.4f);
    // The rows are 121.6 px apart, 246 + 121.6 = 367.6, and both columns use the same ones. Macros
    // 0 to 3 stand on the left at 108, macros 4 to 7 mirrored at 1280 - 108 = 1172.
    const float rows[] = {246.0f, 367.6f, 489.2f, 610.8f};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ (layout.centreOf (i).y, rows[i % 4]) << i;
        EXPECT_FLOAT_EQ (layout.centreOf (i).x, i < 4 ? 108.0f : 1172.0f) << i;
    }

    auto page = makePage();
    struct Hit
    {
        int width, height, x, y, macro;
    };
    // Around macro 0 at (108, 246) the reach is 60 px: x = 168 hits and 169 misses, as does y =
    // 307, 61 px below. That is more than the orb's half size of 47.2.
    const Hit hits[] = {
        {1280, 800, 108, 246, 0}, {1280, 800, 1172, 611, 7}, {1280, 800, 168, 246, 0},
        {1280, 800, 169, 246, -1}, {1280, 800, 108, 307, -1}, {1600, 1000, 125, 373, 0},
    };
    for (const auto& h : hits)
    {
        page->setSize (h.width, h.height);
        EXPECT_EQ (PerformancePagePanelTestAccess::hitTestMacro (*page, {h.x, h.y}), h.macro) << h.x << ", " << h.y << " on " << h.width;
    }

    // Rounded to the nearest whole number, with a half going to the even one: 12.5 gives 12 and
    // 99.6 gives 100.
    for (const auto& [value, text] : {std::pair{0.0f, "0%"}, std::pair{0.125f, "12%"}, std::pair{0.996f, "100%"}})
        EXPECT_EQ (PerformancePagePanelTestAccess::macroPercentText (value), text) << value;

    auto& state = tree().state;
    state.setProperty ("MACRO1_LABEL", "  warm pad ", nullptr);
    state.setProperty ("MACRO2_LABEL", "   ", nullptr);
    // Labels are trimmed and put in capitals. One that is blank or not set at all falls back to
    // the macro's own name.
    EXPECT_EQ (PerformancePagePanelTestAccess::macroLabel (*page, 0), "WARM PAD");
    EXPECT_EQ (PerformancePagePanelTestAccess::macroLabel (*page, 1), "MORPH");
    EXPECT_EQ (PerformancePagePanelTestAccess::macroLabel (*page, 2), "ENERGY");

    orlune::test::performance::MacroGestureLog log (tree());
    // 1.7 is limited to 1 and -0.2 to 0 in the parameter. No gesture was begun here, and setting
    // the value opens none, so the log stays empty until the first begin.
    PerformancePagePanelTestAccess::setMacroValueFromControl (*page, 3, 1.7f);
    EXPECT_EQ (macro (3), 1.0f);
    EXPECT_EQ (PerformancePagePanelTestAccess::macroDisplayValues (*page)[3], 1.0f);
    EXPECT_EQ (PerformancePagePanelTestAccess::macroGestureActive (*page)[3], 1);
    PerformancePagePanelTestAccess::setMacroValueFromControl (*page, 3, -0.2f);
    EXPECT_EQ (macro (3), 0.0f);

    // One gesture at a time: macro 5's ends before macro 2's begins; a second begin on the
    // open one does nothing.
    PerformancePagePanelTestAccess::pressedMacro (*page) = 5;
    PerformancePagePanelTestAccess::beginMacroGesture (*page, 5);
    PerformancePagePanelTestAccess::beginMacroGesture (*page, 5);
    PerformancePagePanelTestAccess::beginMacroGesture (*page, 2);
    PerformancePagePanelTestAccess::pressedMacro (*page) = 2;
    PerformancePagePanelTestAccess::endMacroGesture (*page, 2);
    PerformancePagePanelTestAccess::endMacroGesture (*page, 2);
    // Indices outside 0 to 7 must not reach the log; -1 is also the mark for no macro pressed.
    for (const int ignored : {-1, 8})
    {
        PerformancePagePanelTestAccess::beginMacroGesture (*page, ignored);
        PerformancePagePanelTestAccess::setMacroValueFromControl (*page, ignored, 0.5f);
        PerformancePagePanelTestAccess::endMacroGesture (*page, ignored);
    }
    EXPECT_EQ (log.events, juce::StringArray ({"begin 5", "end 5", "begin 2", "end 2"}));
    EXPECT_EQ (PerformancePagePanelTestAccess::pressedMacro (*page), -1);
}

TEST_F (PerformancePageHostTest, TheChromeIsLaidOutByWidth)
{
    struct Width
    {
        float width, pillWidth, pillX, previousX, nextX, browseX;
    };
    // At 1000 the pill is 560 wide and begins at (1000 - 560) / 2 = 220. At 2000 the same share
    // would be 1120, but the width stops at 720, so it begins at 640. The arrows keep their
    // distance to the pill, 30 in from its left edge and 72 from its right, and the browse button
    // begins 82 left of the middle.
    for (const auto& w : {Width{1000.0f, 560.0f, 220.0f, 250.0f, 708.0f, 418.0f},
                          Width{2000.0f, 720.0f, 640.0f, 670.0f, 1288.0f, 918.0f}})
    {
        const auto layout = PerformancePagePanel::ChromeLayout::forWidth (w.width);
        EXPECT_FLOAT_EQ (layout.pillWidth, w.pillWidth);
        EXPECT_FLOAT_EQ (layout.pillX, w.pillX);
        EXPECT_FLOAT_EQ (layout.previousX, w.previousX);
        EXPECT_FLOAT_EQ (layout.nextX, w.nextX);
        EXPECT_FLOAT_EQ (layout.browseX, w.browseX);
    }
    EXPECT_EQ (makePage()->getNumChildComponents(), 0) << "the page draws and hit-tests its controls itself";
}

TEST_F (PerformancePageHostTest, TheStageWidgetTintsByStageAndMarksTheCurrentButton)
{
    using Stage = orlune::performance::GenomeCameraStage;
    auto page = makePage();
    page->setSize (1280, 800);
    page->startPerformanceMode();
    const int x = 1280 - 238;
    // The outline of stage button `column` at its left edge, and the glass's top edge.
    const auto outlineBrightness = [x] (const juce::Image& image, int column)
    {
        // The widget starts at 1042 and its buttons are 34.8 px apart, so column 3 begins at
        // 1160.4, rounded to 1160. Looking one pixel to either side as well makes up for the
        // rounding.
        const auto left = juce::roundToInt ((float)x + 14.0f + 34.8f * (float)column);
        float brightest = 0.0f;
        for (int px = left - 1; px <= left + 1; ++px)
            brightest = std::max (brightest, image.getPixelAt (px, 169).getPerceivedBrightness());
        return brightest;
    };
    const auto edgeWarmth = [x] (const juce::Image& image)
    {
        // Sums red minus blue over 240 pixels of the edge, so a positive total is a warm tint and
        // a negative one a cool tint, whatever single pixels do.
        int warmth = 0;
        for (int py = 88; py <= 89; ++py)
            for (int px = x + 40; px < x + 160; ++px)
            {
                const auto c = image.getPixelAt (px, py);
                warmth += (int)c.getRed() - (int)c.getBlue();
            }
        return warmth;
    };
    struct Case
    {
        Stage stage;
        const char* label;
        bool warm;
        int currentColumn; // -1: none
    };
    // Snipe first: it has no current button, so its outlines are every column's unlit ones.
    const Case cases[] = {
        {Stage::Snipe, "SNIPE", false, -1},
        {Stage::Overview, "OVERVIEW", false, 0},
        {Stage::Inspection, "INSPECTION", true, 3},
        {Stage::Free, "FREE", true, 4},
    };
    std::vector<float> unlit;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EXPECT_STREQ (orlune::performance::cameraStageLabel (c.stage), c.label);
        // Written straight into the page and painted at once. No messages are pumped in between,
        // so no timer tick can change the stage.
        PerformancePagePanelTestAccess::cameraStage (*page) = c.stage;
        const auto image = orlune::test::ui::paintToImage (*page);
        EXPECT_TRUE (holdsBrightInk (image, {x + 16, 113, 100, 24})) << "the stage name";
        EXPECT_TRUE (holdsBrightInk (image, {x + 16, 98, 166, 14})) << "CAMERA STAGE";
        EXPECT_EQ (edgeWarmth (image) > 0, c.warm);
        std::vector<float> outlines;
        for (int column = 0; column < 5; ++column)
            outlines.push_back (outlineBrightness (image, column));
        // Snipe only supplies the base line, so it must stay the first case; the others would
        // otherwise have nothing to be compared with.
        if (c.currentColumn < 0)
        {
            unlit = outlines;
            continue;
        }
        for (int column = 0; column < 5; ++column)
        {
            // Compared with the unlit outline of the same column, so that each column's own
            // background is taken into account. The floor of 0.01 avoids dividing by zero.
            const auto ratio = outlines[(size_t)column] / std::max (unlit[(size_t)column], 0.01f);
            if (column == c.currentColumn)
                EXPECT_GT (ratio, 1.8f) << column;
            else
                EXPECT_LT (ratio, 1.2f) << column;
        }
    }
    // A value that names no stage gets the overview's label.
    EXPECT_STREQ (orlune::performance::cameraStageLabel ((Stage)9), "OVERVIEW");
    page->stopPerformanceMode();
}

TEST_F (PerformancePageHostTest, BehindTheBrowserOnlyTheBackdropShows)
{
    auto page = makePage();
    page->setSize (900, 600);
    page->startPerformanceMode();
    PerformancePagePanelTestAccess::backdropSnapshotActive (*page) = true;
    // The reference picture with nothing open. What is switched on below must not change a pixel
    // of it.
    const auto plain = orlune::test::ui::paintToImage (*page);

    PerformancePagePanelTestAccess::functionInspectorVisible (*page) = true;
    PerformancePagePanelTestAccess::settingsPanelOpen (*page) = true;
    PerformancePagePanelTestAccess::debugOverlayVisible (*page) = true;
    PerformancePagePanelTestAccess::cameraStage (*page) = orlune::performance::GenomeCameraStage::Free;
    PerformancePagePanelTestAccess::macroDisplayValues (*page).fill (1.0f);
    PerformancePagePanelTestAccess::hoveredButton (*page) = PerformancePagePanel::ButtonRole::Close;
    const auto busy = orlune::test::ui::paintToImage (*page);
    EXPECT_TRUE (orlune::test::ui::sameImages (plain, busy));

    float brightest = 0.0f;
    // Every third pixel each way is looked at, a ninth of them, and none may reach 0.12.
    for (int y = 0; y < plain.getHeight(); y += 3)
        for (int x = 0; x < plain.getWidth(); x += 3)
            brightest = std::max (brightest, plain.getPixelAt (x, y).getPerceivedBrightness());
    EXPECT_LT (brightest, 0.12f) << "no title, pill or orb";
    EXPECT_TRUE (orlune::test::ui::pixelMatches (plain, 450, 300, juce::Colour (0xff030507), 12));
    page->stopPerformanceMode();
}

TEST_F (PerformancePageHostTest, TheChromeDrawsItsTextsAndOrbsOverTheScene)
{
    auto& state = tree().state;
    state.setProperty ("uiPresetName", "Glass Choir", nullptr);
    auto page = makePage();
    page->setSize (1280, 800);
    page->startPerformanceMode();
    // The values go straight into the display, past the parameters, and alternate so that each orb
    // can be told from its neighbour by its ring. Without a tick before the paint they are not
    // eased towards the parameters' 0.
    for (size_t i = 0; i < 8; ++i)
        PerformancePagePanelTestAccess::macroDisplayValues (*page)[i] = i % 2 == 0 ? 0.25f : 0.75f;
    PerformancePagePanelTestAccess::hoveredMacro (*page) = 1;
    PerformancePagePanelTestAccess::pressedMacro (*page) = 6;
    PerformancePagePanelTestAccess::hoveredButton (*page) = PerformancePagePanel::ButtonRole::Settings;
    const auto image = orlune::test::ui::paintToImage (*page);
    orlune::test::ui::writeToGallery (image, "performance-chrome.png");

    const auto w = 1280;
    const auto chrome = PerformancePagePanel::ChromeLayout::forWidth ((float)w);
    const juce::Rectangle<int> texts[] = {
        {70, 38, 222, 28},                                    // O R L U N E
        {70, 78, 222, 22},                                    // P E R F O R M A N C E   M O D E
        {(int)chrome.pillX, 40, (int)chrome.pillWidth, 18},    // CURRENT PRESET
        {(int)chrome.pillX + 98, 74, (int)chrome.pillWidth - 196, 39}, // the preset's name
        {w / 2 - 82, 142, 164, 28},                           // BROWSE
        {w - 306, 31, 88, 34},                                // VELMIRA
        {w - 204, 31, 78, 34},                                // SETTINGS
        {w - 112, 31, 72, 34},                                // EXIT
    };
    for (const auto& area : texts)
        EXPECT_TRUE (holdsBrightInk (image, area)) << area.toString();

    // Each card's caption, label and percentage.
    const auto layout = PerformancePagePanel::MacroBankLayout::forSize (1280.0f, 800.0f);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (i);
        const auto c = layout.centreOf (i);
        // Cards stand on the inner side of their orbs: on the left from 108 + 54.8 = 162.8, on the
        // right 132 px wide and ending at 1172 - 54.8, so beginning at 985.2.
        const auto cardX = i < 4 ? c.x + 0.58f * layout.orbSize : c.x - 0.58f * layout.orbSize - 132.0f;
        const auto card = juce::Rectangle<float> (cardX, c.y - 24.0f, 132.0f, 50.0f).toNearestInt();
        EXPECT_TRUE (holdsBrightInk (image, card.withTrimmedTop (19).withHeight (16))) << "the label";
        // The ring is lit a quarter or three quarters of the way round: at its start, low on
        // the right, always; 0.59 of the way round only for 0.75.
        const auto ringAt = [&] (float angle)
        {
            // Angles run clockwise from the top, which is why sine gives x and minus cosine y. The
            // radius is 0.88 of the half size, about 41.5 px.
            const auto radius = 0.88f * 0.5f * layout.orbSize;
            return image.getPixelAt (juce::roundToInt (c.x + radius * std::sin (angle)),
                                     juce::roundToInt (c.y - radius * std::cos (angle)));
        };
        const auto pi = juce::MathConstants<float>::pi;
        // 0.72 pi is about 130 degrees, low on the right, and the small addition steps just inside
        // the ring's beginning.
        EXPECT_GT (ringAt (0.72f * pi + 0.02f).getPerceivedBrightness(), 0.3f);
        // The ring spans 1.58 pi, about 284 degrees, so this point is at about 297 degrees. A
        // value of 0.25 does not reach 0.59 of the way, 0.75 does.
        EXPECT_EQ (ringAt (0.72f * pi + 1.58f * pi * 0.59f).getPerceivedBrightness() > 0.3f, i % 2 == 1);
    }
    page->stopPerformanceMode();
}

TEST_F (PerformancePageHostTest, TheChromesImagesFollowWhatTheyShow)
{
    using Role = PerformancePagePanel::ButtonRole;
    auto page = makePage();
    page->setSize (1000, 600);
    page->startPerformanceMode();
    for (size_t i = 0; i < 8; ++i)
        PerformancePagePanelTestAccess::macroDisplayValues (*page)[i] = 0.1f * (float)(i + 1);
    // Captured by reference, so the last step can change the scale of the two paints that follow
    // it.
    float scale = 1.0f;
    // Each step changes what the chrome shows; the picture from the images kept so far must
    // be the one drawn afresh. Values 0.1 and 0.11 light the same four ring segments, 0.13 five.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"as it starts", [] {}},
        {"a value moves within its ring segment", [&] { PerformancePagePanelTestAccess::macroDisplayValues (*page)[0] = 0.11f; }},
        {"a value lights one more segment", [&] { PerformancePagePanelTestAccess::macroDisplayValues (*page)[0] = 0.13f; }},
        {"values reach the ends or are not numbers",
         [&]
         {
             PerformancePagePanelTestAccess::macroDisplayValues (*page)[5] = 1.0f;
             PerformancePagePanelTestAccess::macroDisplayValues (*page)[6] = 0.0f;
             // NaN is unequal even to itself, so a comparison of old and new value never finds it
             // unchanged.
             PerformancePagePanelTestAccess::macroDisplayValues (*page)[7] = std::numeric_limits<float>::quiet_NaN();
         }},
        {"an orb is hovered", [&] { PerformancePagePanelTestAccess::hoveredMacro (*page) = 1; }},
        {"the hovered orb's value moves", [&] { PerformancePagePanelTestAccess::macroDisplayValues (*page)[1] = 0.61f; }},
        {"the orb is pressed", [&] { PerformancePagePanelTestAccess::pressedMacro (*page) = 1; }},
        {"the pointer leaves a pressed orb on the right", [&] { PerformancePagePanelTestAccess::hoveredMacro (*page) = -1; PerformancePagePanelTestAccess::pressedMacro (*page) = 6; }},
        {"a macro is renamed", [] { tree().state.setProperty ("MACRO3_LABEL", "Glass Bloom", nullptr); }},
        {"the camera stage moves", [&] { PerformancePagePanelTestAccess::cameraStage (*page) = orlune::performance::GenomeCameraStage::Free; }},
        {"a stage button is hovered", [&] { PerformancePagePanelTestAccess::hoveredButton (*page) = Role::StageDetail; }},
        {"a toggle is pressed", [&] { PerformancePagePanelTestAccess::pressedButton (*page) = Role::AutoOrbitToggle; }},
        {"the auto-orbit is switched off", [&] { PerformancePagePanelTestAccess::viewSettings (*page).autoOrbitEnabled = false; }},
        {"the surface is hidden", [&] { PerformancePagePanelTestAccess::viewSettings (*page).semanticSurfaceVisible = false; }},
        {"the page grows", [&] { page->setSize (1280, 800); }},
        {"it is painted at twice the scale", [&] { scale = 2.0f; }},
    };
    for (const auto& [change, apply] : steps)
    {
        apply();
        // Painted first, from whatever images earlier steps left; clearing both caches then forces
        // the second paint to build them again. Steps add up, so each one starts from images that
        // were right for the step before.
        const auto kept = orlune::test::ui::paintToImage (*page, scale);
        PerformancePagePanelTestAccess::staticChromeImage (*page) = {};
        PerformancePagePanelTestAccess::chromeLayerCache (*page).clear();
        const auto fresh = orlune::test::ui::paintToImage (*page, scale);
        EXPECT_TRUE (orlune::test::ui::sameImages (kept, fresh)) << change;
    }
    page->stopPerformanceMode();
}

TEST_F (PerformancePageHostTest, AnIdleTickRepaintsNothingAndAMovedMacroOnlyItsOrbAndCard)
{
    auto page = makePage();
    page->setSize (1280, 800);
    // JUCE drops repaints of a component that is not visible, and the log would stay empty for
    // that reason alone.
    page->setVisible (true);
    // The page takes ownership of the log through setCachedComponentImage. The pointer is good
    // until the nullptr at the end, which deletes the log, so no check may follow that.
    auto* log = new orlune::test::performance::RepaintLog();
    page->setCachedComponentImage (log);
    PerformancePagePanelTestAccess::timerCallback (*page); // the preset name of the first update
    log->areas.clear();
    log->whole = 0;

    PerformancePagePanelTestAccess::timerCallback (*page);
    EXPECT_TRUE (log->areas.empty());
    EXPECT_EQ (log->whole, 0);

    tree().getParameter ("MACRO3")->setValueNotifyingHost (0.9f);
    PerformancePagePanelTestAccess::timerCallback (*page);
    // One area for orb and card together. MACRO3 is index 2, and only that orb's centre may lie
    // inside it.
    ASSERT_EQ (log->areas.size(), 1u);
    const auto layout = PerformancePagePanel::MacroBankLayout::forSize (1280.0f, 800.0f);
    const auto area = log->areas.front();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (area.contains (layout.centreOf (i).toInt()), i == 2) << i;
    EXPECT_EQ (log->whole, 0);
    page->setCachedComponentImage (nullptr);
}
