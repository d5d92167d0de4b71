/*
 * Composes one 880 x 520 sheet from separately painted widgets and writes it out for viewing. Each
 * widget gets its data and colours directly, is painted to its own image and is then copied into a
 * fixed cell with a caption below. The upper two rows hold the waves, dark above light, and the
 * lower half holds the petals and the trace. Pixel counts on the sheet check only that the waves
 * and petals drew something; the look itself is left to the eye.
 */
#include "ui/foundation/text/OrluneFonts.h"
#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/widgets/VaWaveformDisplay.h"
#include "ui/foundation/widgets/WavetableVisualizer.h"
#include "ui/foundation/widgets/WaveformComponent.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::paintToImage;

// The three displays as the panels show them: the four virtual-analogue waves in the dark
// palette and in the light theme's, a sine as petals (plain and on the light theme's screen)
// and an oscilloscope trace.
TEST (WaveformDisplaysGallery, ShowsEveryDisplayInTheDarkAndTheLightLook)
{
    const auto light = buildMaterialsForDescriptor (registry().at (8));
    const auto dark = buildMaterialsForDescriptor (registry().front());
    constexpr int width = 880, height = 520;
    juce::Image sheet (juce::Image::ARGB, width, height, true);
    juce::Graphics g (sheet);
    // Backgrounds go down before the widgets: a dark row, a light row, then a lower half split
    // into dark on the left and light on the right.
    g.setColour (dark.shell.background);
    g.fillRect (0, 0, width, 130);
    g.fillRect (0, 260, width / 2, 260);
    g.setColour (light.shell.background);
    g.fillRect (0, 130, width, 130);
    g.fillRect (width / 2, 260, width / 2, 260);

    const auto caption = [&g] (const juce::String& text, juce::Rectangle<int> area, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont (OrluneFonts::regular (14.0f));
        g.drawText (text, area, juce::Justification::centred);
        g.setOpacity (1.0f); // the next image would take the caption colour's alpha otherwise
    };

    static const char* const waves[] = {"saw", "square", "sine", "triangle"};
    for (int row = 0; row < 2; ++row)
        for (int wave = 0; wave < 4; ++wave)
        {
            VaWaveformDisplay display;
            display.setSize (120, 90);
            display.wave = wave;
            display.applyThemeMaterials (row == 0 ? dark : light);
            const int x = 20 + wave * 215, y = row * 130 + 8;
            g.drawImageAt (paintToImage (display), x + 40, y);
            caption (waves[wave], {x, y + 94, 200, 20}, (row == 0 ? dark : light).shell.textPrimary);
            // A 20 x 20 box around the middle of the 120 x 90 display must hold something other
            // than the screen colour.
            EXPECT_GT (countPixelsDifferingFrom (sheet, {x + 40 + 50, y + 35, 20, 20}, display.palette.screen), 0);
        }

    juce::AudioBuffer<float> sine (1, 1024);
    // Dividing by 1023 puts the last of the 1024 samples at a full turn, so the closed petal shape
    // meets itself without a step.
    for (int i = 0; i < 1024; ++i)
        sine.setSample (0, i, std::sin (juce::MathConstants<float>::twoPi * (float)i / 1023.0f));
    for (const bool themed : {false, true})
    {
        WavetableVisualizer petals;
        petals.setSize (200, 200);
        petals.waveform.makeCopyOf (sine);
        if (themed)
        {
            petals.display = light.display;
            petals.themed = true;
            petals.primaryColour = light.oscillatorVisuals.atlasTrace;
            petals.secondaryColour = light.oscillatorVisuals.atlasTraceAlt;
        }
        // Raised after the samples are in place; without it the visualizer paints nothing.
        petals.hasWaveform.exchange (true);
        const int x = themed ? width / 2 + 20 : 20;
        g.drawImageAt (paintToImage (petals), x, 270);
        caption (themed ? "sine petals, light screen" : "sine petals", {x, 474, 200, 20},
                 (themed ? light : dark).shell.textPrimary);
        EXPECT_GT (countPixelsDifferingFrom (sheet, {x + 60, 330, 80, 80}, (themed ? light : dark).shell.background),
                   1000);
    }

    WaveformComponent trace;
    trace.setSize (180, 120);
    for (int i = 0; i < 2048; ++i)
    {
        const float phase = juce::MathConstants<float>::twoPi * (float)i / 2047.0f;
        // The amplitudes add up to 0.95 at most, so the trace stays within the plus or minus one
        // that the widget spans.
        trace.buffer.setSample (0, i, 0.7f * std::sin (phase) + 0.25f * std::sin (3.0f * phase));
    }
    g.drawImageAt (paintToImage (trace), 235, 310);
    caption ("trace", {235, 440, 180, 20}, dark.shell.textPrimary);

    orlune::test::ui::writeToGallery (sheet, "displays.png");
}
} // namespace
