#include "ui/panels/visualizers/MandalaVisualizer.h"

#include "ui/panels/visualizers/ClassicVisualizerFixture.h"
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
}

TEST (MandalaVisualizer, DrawsNothingBeforeItsFirstWaveformWhateverItsStyles)
{
    orlune::test::classicviz::SteppedClock clock;
    MandalaVisualizer visualizer (clock.clock());
    visualizer.setSize (170, 170);
    visualizer.setDisplayPalette (OrluneUI::DisplayScreenPalette{}, {}, true);
    visualizer.setThemeDefaultAppearance ({juce::Colours::red, juce::Colours::green, juce::Colours::blue,
                                           juce::Colours::white, juce::Colours::black, juce::Colours::yellow});
    for (const int frame : {0, 1})
        for (const int style : {0, 1, 2, 3})
        {
            visualizer.setFrameMode (frame);
            visualizer.setScreenStyle (style);
            EXPECT_EQ (orlune::test::classicviz::inkPixels (orlune::test::ui::paintToImage (visualizer)), 0)
                << "frame " << frame << ", style " << style;
        }

    // Fed, it stays inside its hexagon, frame included.
    visualizer.setWaveformToDisplay (orlune::test::classicviz::sawCycle());
    const auto image = orlune::test::ui::paintToImage (visualizer);
    EXPECT_GT (orlune::test::classicviz::inkPixels (image), 1000);
    EXPECT_EQ (orlune::test::classicviz::inkOutsideHexagon (image, 69.36f, false), 0);
}

TEST (MandalaVisualizer, QualitySetsThePointsAndReducedDetailDropsCloseInputs)
{
    orlune::test::classicviz::SteppedClock clock;
    MandalaVisualizer visualizer (clock.clock());
    const auto saw = orlune::test::classicviz::sawCycle (100);

    struct Case
    {
        MandalaVisualizer::Quality quality;
        int points;
    };
    for (const auto c : {Case{MandalaVisualizer::High, 1024}, Case{MandalaVisualizer::Standard, 256}})
    {
        visualizer.setQuality (c.quality);
        visualizer.setWaveformToDisplay (saw);
        EXPECT_EQ (visualizer.getDisplayBuffer().getNumSamples(), c.points);
        EXPECT_EQ (visualizer.getDisplayBuffer().getSample (0, c.points - 1), -1.0f);
    }

    // Reduced detail: 256 points even at High, and nothing closer than 30 ms to the last taken.
    visualizer.setQuality (MandalaVisualizer::High);
    visualizer.setReducedDetail (true);
    visualizer.setWaveformToDisplay (saw);
    EXPECT_EQ (visualizer.getDisplayBuffer().getNumSamples(), 256);
    juce::AudioBuffer<float> flat (1, 8);
    flat.clear();
    clock.advance (29.0);
    visualizer.setWaveformToDisplay (flat);
    EXPECT_EQ (visualizer.getDisplayBuffer().getSample (0, 0), 1.0f);
    clock.advance (1.0);
    visualizer.setWaveformToDisplay (flat);
    EXPECT_EQ (visualizer.getDisplayBuffer().getSample (0, 0), 0.0f);
}

TEST (MandalaVisualizer, AQualityChangeDrawsAFlatRingUntilTheNextWaveform)
{
    orlune::test::classicviz::SteppedClock clock;
    MandalaVisualizer visualizer (clock.clock());
    visualizer.setSize (170, 170);
    visualizer.setWaveformToDisplay (orlune::test::classicviz::sawCycle());

    // R = 0.92 x 69.36; the outer layers reach 1.02 R, the flat ring (0.95 + m) / 2 R.
    const float R = 0.92f * 69.36f;
    const auto farthestInk = [] (const juce::Image& image)
    {
        float farthest = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 8)
                    farthest = juce::jmax (farthest, std::hypot ((float)x + 0.5f - 85.0f, (float)y + 0.5f - 85.0f));
        return farthest;
    };
    EXPECT_GT (farthestInk (orlune::test::ui::paintToImage (visualizer)), 0.9f * R);

    visualizer.setQuality (MandalaVisualizer::High);
    ASSERT_TRUE (visualizer.hasWaveform());
    const auto& display = visualizer.getDisplayBuffer();
    EXPECT_EQ (display.getNumSamples(), 1024);
    EXPECT_EQ (display.findMinMax (0, 0, 1024), juce::Range<float> (0.0f, 0.0f));
    const float flatRing = (0.95f + 0.30f) / 2.0f * R;
    EXPECT_NEAR (farthestInk (orlune::test::ui::paintToImage (visualizer)), flatRing, 2.5f);
}

TEST (MandalaVisualizer, ThemePalettesSetTheLineColoursUntilAHostSetsItsOwn)
{
    std::array<juce::Colour, 8> accents;
    accents.fill (juce::Colours::grey);
    accents[0] = juce::Colour (0xFF112233u);
    accents[1] = juce::Colour (0xFF445566u);

    MandalaVisualizer visualizer;
    visualizer.setDisplayPalette ({}, accents, false);
    EXPECT_EQ (visualizer.primaryColour, juce::Colour (0xFF20A0E0u));
    visualizer.setDisplayPalette ({}, accents, true);
    EXPECT_EQ (visualizer.primaryColour, accents[0]);
    EXPECT_EQ (visualizer.secondaryColour, accents[1]);

    visualizer.setColours (juce::Colours::red, juce::Colours::green);
    accents[0] = juce::Colours::blue;
    visualizer.setDisplayPalette ({}, accents, true);
    visualizer.setThemeColours (juce::Colours::blue, juce::Colours::blue);
    EXPECT_EQ (visualizer.primaryColour, juce::Colours::red);
    EXPECT_EQ (visualizer.secondaryColour, juce::Colours::green);
}

// The frames a host can ask for show the picture the visualizer draws itself at the frame's
// moment, in the plain look and in a themed one, and at rest cost copies only: a second turn
// draws no frame again, the timer repaints once per frame step, and a new waveform or look is
// drawn afresh.
TEST (MandalaVisualizer, PrerenderedFramesShowThePictureAndAreDrawnOncePerTurn)
{
    OrluneUI::DisplayScreenPalette palette;
    std::array<juce::Colour, 8> accents;
    accents.fill (juce::Colour (0xFF8090A0u));
    Appearance look;
    look.primaryLine = juce::Colour (0xFAB03020u);
    look.secondaryLine = juce::Colour (0xD62060B0u);
    look.hexEdge = juce::Colour (0x80FFFFFFu);
    look.centreDot = juce::Colour (0xFF303030u);
    look.glow = juce::Colour (0x4C40C0FFu);
    look.lineWidth = 1.7f;
    look.fillAlpha = 0.56f;

    for (const bool themed : {false, true})
    {
        SCOPED_TRACE (themed ? "themed" : "plain");
        orlune::test::classicviz::SteppedClock clock;
        MandalaVisualizer live (clock.clock()), cached (clock.clock());
        for (auto* v : {&live, &cached})
        {
            v->setSize (120, 120);
            v->setWaveformToDisplay (orlune::test::classicviz::sawCycle());
            if (themed)
            {
                v->setDisplayPalette (palette, accents, true);
                v->setScreenStyle (2);
                v->setThemeDefaultAppearance (look);
            }
        }
        cached.setPrerenderedFrames (true);

        // The petals' rim, 1.02 x 0.92 x 0.408 of the side, travels a third of a turn in
        // half-pixel steps; a frame is drawn at the start of its step.
        const double rim = 1.02 * 0.92 * 120.0 * 0.48 * 0.85;
        const int frames = (int)std::ceil (juce::MathConstants<double>::twoPi / 3.0 * rim / 0.5);
        const double stepMs = juce::MathConstants<double>::twoPi / 3.0 / frames / 0.0005;
        for (const int frame : {0, 1, 37, frames - 1})
        {
            *clock.ms = frame * stepMs + 0.3 * stepMs;
            const auto fromFrames = orlune::test::ui::paintToImage (cached);
            *clock.ms = frame * stepMs;
            EXPECT_LE (orlune::test::ui::largestChannelDifference (fromFrames, orlune::test::ui::paintToImage (live)), 3)
                << "frame " << frame;
        }
        EXPECT_EQ (cached.getFrames().size(), frames);

        // A whole turn at rest: every frame drawn once, then only copied.
        orlune::test::classicviz::ShownPicture shown (cached, 120, 120);
        const auto turnAtRest = [&]
        {
            int repaints = 0;
            for (int tick = 0; tick < (int)(frames * stepMs / 16.0) + 1; ++tick)
            {
                clock.advance (16.0);
                const int before = shown.window.getRepaintRequests();
                cached.timerCallback();
                if (shown.window.getRepaintRequests() != before)
                {
                    ++repaints;
                    orlune::test::ui::paintToImage (cached);
                }
            }
            return repaints;
        };
        turnAtRest();
        const int painted = cached.getFrames().paintedCount();
        const int repaints = turnAtRest();
        EXPECT_EQ (cached.getFrames().paintedCount(), painted);
        EXPECT_NEAR (repaints, juce::jmin (frames, (int)(frames * stepMs / 16.0)), 2);

        // A new waveform, or a new colour, is drawn into the frames again.
        cached.setWaveformToDisplay (bufferOf ({0.0f, 1.0f, -1.0f, 0.5f}));
        orlune::test::ui::paintToImage (cached);
        EXPECT_EQ (cached.getFrames().paintedCount(), painted + 1);
        cached.primaryColour = juce::Colours::yellow;
        orlune::test::ui::paintToImage (cached);
        EXPECT_EQ (cached.getFrames().paintedCount(), painted + 2);
    }
}

// A picture whose frames would take more than the budget keeps drawing itself.
TEST (MandalaVisualizer, APictureTooLargeForFramesDrawsItself)
{
    orlune::test::classicviz::SteppedClock clock;
    MandalaVisualizer live (clock.clock()), cached (clock.clock());
    for (auto* v : {&live, &cached})
    {
        v->setSize (400, 400);
        v->setWaveformToDisplay (orlune::test::classicviz::sawCycle());
    }
    cached.setPrerenderedFrames (true);
    EXPECT_EQ (orlune::test::ui::largestChannelDifference (orlune::test::ui::paintToImage (cached),
                                                           orlune::test::ui::paintToImage (live)),
               0);
    EXPECT_EQ (cached.getFrames().size(), 0);
}

TEST (MandalaVisualizer, AClickCallsTheHostsCallback)
{
    MandalaVisualizer visualizer;
    visualizer.setSize (50, 50);
    visualizer.mouseDown (orlune::test::ui::mouseEventAt (visualizer, {25.0f, 25.0f}));
    int clicks = 0;
    visualizer.onClick = [&] { ++clicks; };
    visualizer.mouseDown (orlune::test::ui::mouseEventAt (visualizer, {25.0f, 25.0f}));
    EXPECT_EQ (clicks, 1);
}
} // namespace
