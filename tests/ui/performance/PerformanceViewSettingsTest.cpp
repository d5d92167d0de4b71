/*
 * Checks the path from stored settings to the values the renderer works with. The first test feeds
 * a table of settings through readPerformanceViewSettings and then deriveRenderSettings. The
 * second builds a whole page on the global settings, looks at what it took from them and then at
 * how it answers two keys.
 */
#include "core/GlobalUiProps.h"
#include "processor/PluginProcessor.h"
#include "ui/performance/GenomeStartupCamera.h"
#include "ui/performance/PerformancePagePanel.h"
#include "ui/performance/PerformanceViewSettings.h"
#include "ui/support/PerformancePagePanelTestAccess.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <map>

using orlune::ui::deriveRenderSettings;
using orlune::ui::readPerformanceViewSettings;

TEST (PerformanceViewSettings, StoredValuesAreLimitedAndTurnedIntoRenderSettings)
{
    struct Case
    {
        const char* what;
        std::map<juce::String, juce::var> stored;
        const char* camera;
        int tier;
        float brightness, bloomAmount;
        bool bloom, orbit, surface, free;
        std::uint32_t flags;
    };
    // A tier is held to 0..3 and is 1 when unset. The brightness and bloom modes are held to -1..1
    // and scaled by 0.2 and 0.18, so mode -5 gives -0.2 and mode 4 gives 0.18.
    const Case cases[] = {
        {"nothing stored", {}, "overview", 1, 0.0f, 0.0f, true, true, true, false, 1},
        {"tier 7, brightness -5", {{"performanceQualityTier", 7}, {"performanceBrightnessMode", -5}}, "overview", 3,
         -0.2f, 0.0f, true, true, true, false, 1},
        {"tier -2, amount 4", {{"performanceQualityTier", -2}, {"performanceBloomAmountMode", 4}}, "overview", 0, 0.0f,
         0.18f, true, true, true, false, 1},
        {"switches off, free camera",
         {{"performanceBloomEnabled", false}, {"genomeAutoOrbitEnabled", false}, {"genomeSemanticSurfaceVisible", false},
          {"performanceBrightnessMode", 1}, {"performanceBloomAmountMode", -1}},
         "free", 1, 0.2f, -0.18f, false, false, false, true, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh set for each case, so the keys a row leaves out fall back to their defaults.
        juce::PropertySet settings;
        for (const auto& [key, value] : c.stored)
            settings.setValue (key, value);

        const auto view = readPerformanceViewSettings (settings, c.camera);
        EXPECT_EQ (view.bloomEnabled, c.bloom);
        EXPECT_EQ (view.semanticSurfaceVisible, c.surface);
        EXPECT_EQ (view.freeCamera, c.free);

        const auto render = deriveRenderSettings (view);
        // The limits are checked on the derived values only, so either of the two functions may
        // apply them.
        EXPECT_EQ (render.qualityTier, c.tier);
        EXPECT_FLOAT_EQ (render.brightnessOffset, c.brightness);
        EXPECT_FLOAT_EQ (render.bloomAmountOffset, c.bloomAmount);
        EXPECT_EQ (render.bloomEnabled, c.bloom);
        EXPECT_EQ (render.autoOrbitEnabled, c.orbit);
        EXPECT_EQ (render.renderFlags, c.flags);
    }
}

TEST (PerformanceViewSettings, ThePageReadsTheUiSettingsAndTheStartUpCameraWhenBuilt)
{
    MirewhelpAudioProcessor processor;
    auto& settings = orlune::ui::getGlobalUiProps();
    // Both values must be in place before the page is built, as it reads them then. Tier 7 arrives
    // as 3, and " FREE " is matched in spite of its spaces and capitals.
    settings.setValue ("performanceQualityTier", 7);
    settings.setValue ("genomeStartupCamera", " FREE ");

    PerformancePagePanel page (processor, processor.getPresetManager());
    EXPECT_EQ (PerformancePagePanelTestAccess::renderSettings (page).qualityTier, 3);
    EXPECT_TRUE (PerformancePagePanelTestAccess::viewSettings (page).freeCamera);
    EXPECT_EQ (PerformancePagePanelTestAccess::startupCameraMode (page), 1);
    EXPECT_FALSE (PerformancePagePanelTestAccess::performanceModeActive (page));

    int closes = 0;
    page.onClose = [&closes] { ++closes; };
    EXPECT_TRUE (page.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (page.keyPressed (juce::KeyPress ('x')));
    // Counted after both keys: Escape closed the page once and x added nothing.
    EXPECT_EQ (closes, 1);

    // Other tests can read the same global settings, so both keys are removed again. The checks
    // above are EXPECTs, which let a failing run still get this far.
    settings.removeValue ("performanceQualityTier");
    settings.removeValue ("genomeStartupCamera");
}
