#include "ui/foundation/theme/ThemeMaterialBuilder.h"
#include "ui/foundation/widgets/WavetableVisualizer.h"

#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using orlune::test::ui::countPixelsDifferingFrom;
using orlune::test::ui::paintToImage;

int countDrawn (const juce::Image& image)
{
    return countPixelsDifferingFrom (image, image.getBounds(), juce::Colours::transparentBlack, 0);
}

// On a 200 x 200 visualizer: hexagon radius 200 x 0.48 x 0.85 = 81.6, ring radius 75.072.
constexpr float hexRadius = 81.6f;
constexpr float ringRadius = 0.92f * hexRadius;

struct Visualizer
{
    Visualizer() { visualizer.setSize (200, 200); }

    void store (int numSamples, float value = 0.0f)
    {
        visualizer.waveform.setSize (1, numSamples);
        for (int i = 0; i < numSamples; ++i)
            visualizer.waveform.setSample (0, i, value);
        visualizer.hasWaveform.exchange (true);
    }

    WavetableVisualizer visualizer;
};

TEST (WavetableVisualizer, PaintsNothingBeforeItsFirstWaveform)
{
    Visualizer v;
    EXPECT_EQ (v.visualizer.waveform.getNumSamples(), 1024);
    v.visualizer.themed = true;
    EXPECT_EQ (countDrawn (paintToImage (v.visualizer)), 0);
}

TEST (WavetableVisualizer, OneSampleShowsTheHexagonWithoutPetals)
{
    for (const bool themed : {false, true})
    {
        SCOPED_TRACE (themed);
        Visualizer v;
        v.visualizer.themed = themed;
        v.visualizer.display = buildMaterialsForDescriptor (registry().front()).display;
        v.store (1, 0.5f);
        const auto image = paintToImage (v.visualizer);

        // The outline's flat top edge lies at y = 100 - 81.6 x sin 60 = 29.33; its 1.5 px stroke
        // covers row 29 whole, at the pulse's alpha of 0.7..1.0 whenever it is painted.
        EXPECT_GT (image.getPixelAt (100, 29).getAlpha(), 170);
        EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);                            // outside the hexagon
        // The screen fill only when themed; petals never.
        const juce::Rectangle<int> inner (60, 60, 80, 80);
        if (themed)
            EXPECT_TRUE (orlune::test::ui::pixelMatches (
                image, 100, 100,
                v.visualizer.display.screenTintTop.interpolatedWith (v.visualizer.display.screenTintBottom, 0.5f), 3));
        else
            EXPECT_EQ (countPixelsDifferingFrom (image, inner, juce::Colours::transparentBlack, 0), 0);
    }
}

TEST (WavetableVisualizer, ZeroWaveformDrawsCircularArcsAtFiveEighthsOfTheRing)
{
    // Every sample 0 lies at 0.3 + 0.325 = 0.625 of the ring: the primary outline at
    // 0.625 x 75.072 = 46.92 px, the secondary (scale 0.6) at 28.15 px, whatever the rotation.
    Visualizer v;
    v.store (1024, 0.0f);
    const auto image = paintToImage (v.visualizer);

    // The most opaque pixel along rays in several directions.
    const auto brightestRadius = [&image] (float angle, int from, int to)
    {
        int best = from, bestAlpha = -1;
        for (int r = from; r <= to; ++r)
        {
            const auto pixel = image.getPixelAt (100 + juce::roundToInt ((float)r * std::cos (angle)),
                                                 100 + juce::roundToInt ((float)r * std::sin (angle)));
            if (pixel.getAlpha() > bestAlpha)
            {
                best = r;
                bestAlpha = pixel.getAlpha();
            }
        }
        return best;
    };
    for (const float angle : {0.0f, 0.7f, 1.9f, 3.3f, 5.1f})
    {
        SCOPED_TRACE (angle);
        EXPECT_NEAR (brightestRadius (angle, 36, 65), 0.625f * ringRadius, 1.5f);
        EXPECT_NEAR (brightestRadius (angle, 15, 35), 0.625f * 0.6f * ringRadius, 1.5f);
        // Nothing between the petals' edge and the hexagon.
        EXPECT_EQ (image
                       .getPixelAt (100 + juce::roundToInt (60.0f * std::cos (angle)),
                                    100 + juce::roundToInt (60.0f * std::sin (angle)))
                       .getAlpha(),
                   0);
    }
}

TEST (WavetableVisualizer, SamplesThatAreNotNumbersDrawAsZero)
{
    Visualizer v;
    v.store (1024, std::numeric_limits<float>::quiet_NaN());
    v.visualizer.waveform.setSample (0, 0, std::numeric_limits<float>::infinity());
    const auto image = paintToImage (v.visualizer);
    EXPECT_GT (countDrawn (image), 1000);
    EXPECT_EQ (image.getPixelAt (160, 100).getAlpha(), 0);
}
} // namespace
