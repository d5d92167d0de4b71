/*
 * Writes samples straight into the widget's public buffer, paints the widget off screen and reads
 * pixels back from the image. The tests start with the untouched state, go on to buffers too short
 * to form a line, and then check where samples land inside the inset area. The last one takes a
 * width that leaves the inset no room. No audio or message loop is involved, so each result
 * depends only on the size and the buffer.
 */
#include "ui/foundation/widgets/WaveformComponent.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::paintToImage;
using orlune::test::ui::pixelMatches;

TEST (WaveformComponent, StartsWithItsPanelColoursAndAnEmptyTrace)
{
    WaveformComponent waveform;
    EXPECT_EQ (waveform.buffer.getNumChannels(), 1);
    EXPECT_EQ (waveform.buffer.getNumSamples(), 2048);
    EXPECT_EQ (waveform.buffer.getMagnitude (0, 2048), 0.0f);
    EXPECT_EQ (waveform.backgroundColour, Colour (0xFF171717u));
    EXPECT_EQ (waveform.borderColour, Colour (0xFF555555u));
    EXPECT_EQ (waveform.waveColour, Colour (0xFF6495EDu));
}

TEST (WaveformComponent, BelowTwoSamplesOnlyTheBackgroundAndBorderShow)
{
    for (const int samples : {0, 1})
    {
        WaveformComponent waveform;
        waveform.setSize (100, 50);
        waveform.buffer.setSize (1, samples);
        if (samples > 0)
            waveform.buffer.setSample (0, 0, 0.8f);
        const auto image = paintToImage (waveform);
        EXPECT_TRUE (pixelMatches (image, 0, 20, waveform.borderColour)) << samples;
        // The rectangle is the 100 x 50 area without its one-pixel border, so a single stray trace
        // pixel fails the test.
        EXPECT_EQ (countPixelsDifferingFrom (image, {1, 1, 98, 48}, waveform.backgroundColour, 0), 0) << samples;
    }
}

TEST (WaveformComponent, TraceSpansTheInsetAreaFromPlusOneAtTheTop)
{
    // 100 x 48: W = 92, H = 40, middle line 24. A ramp from +1 to -1 runs from (4, 4) to (96, 44).
    WaveformComponent waveform;
    waveform.setSize (100, 48);
    waveform.buffer.setSize (1, 2);
    waveform.buffer.setSample (0, 0, 1.0f);
    waveform.buffer.setSample (0, 1, -1.0f);
    const auto image = paintToImage (waveform);
    EXPECT_LT (orlune::test::ui::colourDistance (image.getPixelAt (50, 24), waveform.waveColour), 40);
    // Three quarters along the ramp: x = 4 + 0.75 x 92 = 73 and y = 4 + 0.75 x 40 = 34.
    EXPECT_LT (orlune::test::ui::colourDistance (image.getPixelAt (73, 34), waveform.waveColour), 40);
    EXPECT_TRUE (pixelMatches (image, 50, 10, waveform.backgroundColour));
    EXPECT_TRUE (pixelMatches (image, 2, 3, waveform.backgroundColour)); // the inset stays clear
}

TEST (WaveformComponent, NarrowerThanEightPixelsDrawsEveryPointAtFour)
{
    WaveformComponent waveform;
    waveform.setSize (6, 60);
    // The sine runs to about 20.5 radians, more than three periods, so it reaches both extremes.
    for (int i = 0; i < 2048; ++i)
        waveform.buffer.setSample (0, i, std::sin ((float)i * 0.01f));
    const auto image = paintToImage (waveform);
    EXPECT_EQ (countPixelsDifferingFrom (image, {1, 1, 2, 58}, waveform.backgroundColour, 0), 0);
    EXPECT_GT (countPixelsDifferingFrom (image, {3, 5, 2, 50}, waveform.backgroundColour, 0), 30);
}
} // namespace
