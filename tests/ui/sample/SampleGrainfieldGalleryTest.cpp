/*
 * Paints a bay in the grain presentation above one in the classic presentation, once for each of
 * two themes, and saves each sheet as a PNG. One drawing lambda feeds both the image and the text
 * recorder, so the text checks describe the same painting as the picture. Order matters: samples,
 * parameters and the grain frame are set first, the theme is applied before the bays are built,
 * and the peaks must be ready before anything is drawn.
 */
#include "ui/sample/SampleBayGrainFixture.h"

#include "ui/foundation/theme/ThemeRegistry.h"
#include "ui/sample/SamplerStyle.h"
#include "ui/panels/ModulatableKnob.h"
#include "ui/support/GlyphRecorder.h"
#include "ui/support/PluginEditorTestAccess.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace sample_grainfield_gallery_test
{
class SampleGrainfieldGallery : public orlune::test::ui::SampleBayGrainFixture
{
};

// Slot 1 in the grain presentation with "kick.wav" and a fixed frame of 12 grains at load
// 0.25, over slot 2 in the classic one with its four rail knobs, in the first and the light row.
TEST_F (SampleGrainfieldGallery, GrainPresentationOverTheClassicRail)
{
    playGrainSample (1);
    processor->setSampleAssetForOsc (2, orlune::test::ui::makeSineSampleAsset ("pad.wav", 1.0, 48000.0, 2), nullptr);
    setParameter ("OSC2_ENGINE_TYPE", 2.0f);
    setParameter ("OSC1_GRAIN_SPRAY", 0.3f);
    setParameter ("OSC1_GRAIN_SCAN_RATE", 1.5f);
    setParameter ("OSC1_GRAIN_POSITION", 0.42f);
    // Chosen to show the rounding in the readouts: 0.255 appears as 26% and the gain of 1.26 below
    // as 1.3x.
    setParameter ("OSC2_SAMPLE_START", 0.255f);
    setParameter ("OSC2_SAMPLE_GAIN", 1.26f);
    // These two numbers make up the status text checked further down, 12 GRAINS and 25%.
    publishGrains (12, 0.25f);

    const auto& rows = registry();
    // An assertion, not an expectation, because row 8 is read by index below.
    ASSERT_GE (rows.size(), 9u);
    for (size_t row : {size_t (0), size_t (8)})
    {
        SCOPED_TRACE (rows[row].key);
        editor->applyThemeByKey (rows[row].key, MirewhelpAudioProcessorEditor::ThemeApplyReason::UserChoice, false);
        // Each row starts without bays from the previous theme, so what is drawn was built after
        // the theme change.
        bays.clear();
        auto& grain = makeBay (1, true);
        auto& classic = makeBay (2, true);
        for (auto* bay : {&grain, &classic})
        {
            bay->setVisible (true);
            bay->setActive (bay == &grain);
            bay->refreshFromProcessor();
        }
        ASSERT_TRUE (grain.grainFieldView.isVisible());
        ASSERT_FALSE (classic.grainFieldView.isVisible());
        ASSERT_EQ (grain.grainFieldView.makeStatusText(), "12 GRAINS  25%");
        // The peaks become ready while messages are pumped. The refresh that follows lets the bays
        // pick them up; without the wait the picture could depend on timing.
        ASSERT_TRUE (orlune::test::pumpMessagesUntil ([&] { return grain.peakCache.isReady() && classic.peakCache.isReady(); }));
        grain.refreshFromProcessor();
        classic.refreshFromProcessor();

        const auto drawBoth = [&] (juce::Graphics& g)
        {
            grain.paintEntireComponent (g, true);
            // Moves the origin down by one bay height, so the second bay fills the lower half of
            // the 552 px sheet. The shift isn't undone, so each call needs a fresh Graphics.
            g.setOrigin ({0, 276});
            classic.paintEntireComponent (g, true);
        };
        juce::Image sheet (juce::Image::ARGB, 980, 552, true);
        {
            // The inner scope destroys the Graphics before the image is written or read, so that
            // all drawing has reached the pixels.
            juce::Graphics g (sheet);
            g.fillAll (
                PluginEditorTestAccess::lookAndFeel (*editor)->findColour (juce::ResizableWindow::backgroundColourId));
            drawBoth (g);
        }
        orlune::test::ui::writeToGallery (sheet, "sample-grainfield-" + rows[row].key + ".png");

        const auto text = orlune::test::ui::recordText (980, 552, drawBoth);
        for (const char* expected : {"GRAINFIELD", "12 GRAINS  25%", "SAMPLE / GRAINFIELD", "kick.wav", "POSITION", "SCAN",
                                     "SIZE", "DENSITY", "COHERENCE", "SPRAY", "PITCH SPREAD", "DIRECTION", "WINDOW",
                                     "STEREO FIELD", "ANCHOR", "FREEZE", "SEED", "START", "GAIN", "XFADE", "VAR", "26%",
                                     "1.3x", "5ms", "0%"})
            EXPECT_TRUE (text.contains (expected)) << expected;
        // The field's status and the rail's readouts lie on dark wells in both shells: light ink.
        for (const char* onDark : {"12 GRAINS  25%", "26%", "1.3x"})
            if (const auto* glyph = text.find (onDark))
            {
                // A missing text has already failed in the loop above; the null check just keeps
                // its colour from being read.
                EXPECT_GT (glyph->colour.getBrightness(), 0.6f) << onDark;
            }

        // Grain strokes and the playhead in the field: the hot cool accent is there.
        SamplerStyle::syncFromComponent (grain);
        // The style's material was synced to this bay just before, so the accent belongs to the
        // current theme. Taking 6 px off each side keeps the field's border from supplying the
        // match.
        const auto field = grain.grainFieldView.getBounds().reduced (6);
        // The closest pixel in the field decides, so a few bright strokes are enough.
        EXPECT_LT (orlune::test::ui::nearestDistance (sheet, field, SamplerStyle::material().coolAccentHot), 90);
        bays.clear();
    }
}
} // namespace sample_grainfield_gallery_test
