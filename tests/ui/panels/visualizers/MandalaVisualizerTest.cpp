#include "ui/panels/visualizers/MandalaVisualizer.h"

#include "ui/support/HeadlessWindow.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Appearance = MandalaVisualizer::ThemeDefaultAppearance;

// A visualizer shown in a headless window, so that its repaints are counted.
struct ShownVisualizer
{
    ShownVisualizer()
    {
        window.setBounds (0, 0, 120, 120);
        window.addAndMakeVisible (visualizer);
        visualizer.setBounds (10, 10, 100, 100);
        window.addToDesktop (0);
        window.setVisible (true);
    }

    int repaintsDuring (const std::function<void()>& action)
    {
        const int before = window.getRepaintRequests();
        action();
        return window.getRepaintRequests() - before;
    }

    orlune::test::ui::HeadlessWindow window;
    MandalaVisualizer visualizer;
};

juce::AudioBuffer<float> bufferOf (std::initializer_list<float> samples)
{
    juce::AudioBuffer<float> buffer (1, (int)samples.size());
    int i = 0;
    for (const float s : samples)
        buffer.setSample (0, i++, s);
    return buffer;
}

TEST (MandalaVisualizer, StartsWithItsDefaultsAndItsTimer)
{
    MandalaVisualizer visualizer;
    EXPECT_EQ (visualizer.primaryColour, juce::Colour (0xFF20A0E0u));
    EXPECT_EQ (visualizer.secondaryColour, juce::Colour (0xFFD05C00u));
    EXPECT_FALSE (visualizer.customColours);
    EXPECT_FALSE (visualizer.hasThemeDefault);
    EXPECT_EQ (visualizer.themeDefault, Appearance{});
    EXPECT_FALSE (visualizer.hasWaveform());
    EXPECT_EQ (visualizer.getDisplayBuffer().getNumSamples(), 256);
    EXPECT_TRUE (visualizer.isTimerRunning());
    EXPECT_EQ (visualizer.getTimerInterval(), 16);
}

TEST (MandalaVisualizer, ThemeAppearanceIsClampedAndStoredOnce)
{
    ShownVisualizer shown;
    auto& visualizer = shown.visualizer;

    Appearance wild;
    wild.primaryLine = juce::Colour (0xFA102030u);
    wild.lineAlpha = 5.0f;
    wild.lineWidth = 0.1f;
    wild.glowAlpha = -1.0f;
    wild.fillAlpha = 2.5f;
    wild.intensity = 9.0f;
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setThemeDefaultAppearance (wild); }), 1);
    ASSERT_TRUE (visualizer.hasThemeDefault);
    EXPECT_EQ (visualizer.themeDefault.primaryLine, wild.primaryLine);
    EXPECT_EQ (visualizer.themeDefault.lineAlpha, 2.0f);
    EXPECT_EQ (visualizer.themeDefault.lineWidth, 0.25f);
    EXPECT_EQ (visualizer.themeDefault.glowAlpha, 0.0f);
    EXPECT_EQ (visualizer.themeDefault.fillAlpha, 2.0f);
    EXPECT_EQ (visualizer.themeDefault.intensity, 1.5f);

    // Other numbers that clamp to the same values change nothing and repaint nothing.
    auto same = wild;
    same.lineAlpha = 3.0f;
    same.intensity = 2.0f;
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setThemeDefaultAppearance (same); }), 0);

    // Cleared by a host, the same appearance is taken again.
    visualizer.hasThemeDefault = false;
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setThemeDefaultAppearance (same); }), 1);
    EXPECT_TRUE (visualizer.hasThemeDefault);
}

TEST (MandalaVisualizer, StylesRepaintOnlyWhenTheyChange)
{
    ShownVisualizer shown;
    auto& visualizer = shown.visualizer;
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setScreenStyle (2); }), 1);
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setScreenStyle (2); }), 0);
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setFrameMode (1); }), 1);
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.setFrameMode (1); }), 0);
    EXPECT_EQ (visualizer.getScreenStyle(), 2);
    EXPECT_EQ (visualizer.getFrameMode(), 1);
}

TEST (MandalaVisualizer, WaveformsAreResampledToTheDisplayAndTheTimerRepaintsOnlyThen)
{
    ShownVisualizer shown;
    auto& visualizer = shown.visualizer;
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.timerCallback(); }), 0);

    visualizer.setWaveformToDisplay (juce::AudioBuffer<float> (1, 0));
    EXPECT_FALSE (visualizer.hasWaveform());

    // A one-sample waveform is a flat one.
    visualizer.setWaveformToDisplay (bufferOf ({0.5f}));
    ASSERT_TRUE (visualizer.hasWaveform());
    const auto& display = visualizer.getDisplayBuffer();
    EXPECT_EQ (display.getNumSamples(), 256);
    EXPECT_EQ (display.getSample (0, 0), 0.5f);
    EXPECT_EQ (display.getSample (0, 255), 0.5f);
    EXPECT_EQ (shown.repaintsDuring ([&] { visualizer.timerCallback(); }), 1);

    // Three points stretched over 256: linear between them.
    visualizer.setWaveformToDisplay (bufferOf ({-1.0f, 1.0f, 0.0f}));
    EXPECT_EQ (display.getSample (0, 0), -1.0f);
    EXPECT_NEAR (display.getSample (0, 51), -1.0f + 2.0f * 0.4f, 1e-5f); // at 51 x 2 / 255 = 0.4
    EXPECT_NEAR (display.getSample (0, 204), 1.0f - 0.6f, 1e-5f);        // at 1.6
    EXPECT_EQ (display.getSample (0, 255), 0.0f);

    // It keeps what it is given but draws nothing yet.
    const auto image = orlune::test::ui::paintToImage (visualizer);
    EXPECT_EQ (
        orlune::test::ui::countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack, 0), 0);
}
} // namespace
