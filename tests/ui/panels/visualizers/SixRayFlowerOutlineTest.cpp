/*
 * Checks buildSixRayFlowerOutline against a reference path. The same radii go to it and to
 * sixRayZigzag, both paths are filled in white on equal blank images, and the alphas are compared
 * pixel by pixel. Differences are sorted into those on the reference's rim, where a limited number
 * may occur, and those elsewhere, where none above a small tolerance may. A second test covers
 * radii the builder must refuse.
 */
#include "ui/panels/visualizers/SixRayFlowerOutline.h"

#include "SixRayZigzag.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
juce::Image filledFlower (const juce::Path& path)
{
    auto image = orlune::test::ui::blankImage (170, 170);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.fillPath (path);
    return image;
}

TEST (SixRayFlowerOutline, FillsWhatTheWindingPathFills)
{
    // The fixed seed repeats the noise from run to run; the generator runs on between angles, so
    // each angle gets different noisy radii.
    std::mt19937 noise (7);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    const std::vector<std::function<float (int)>> waveforms{
        [] (int i) { return 1.0f - 2.0f * (float)i / 255.0f; },
        [] (int i) { return std::sin ((float)i / 256.0f * juce::MathConstants<float>::twoPi * 3.0f); },
        [] (int i) { return i % 37 == 0 ? 1.0f : -0.4f; },
        [&] (int) { return unit (noise); },
    };
    const juce::Point<float> centre (85.0f, 85.0f);
    for (size_t w = 0; w < waveforms.size(); ++w)
        for (const float angle : {0.0f, 0.7f, 4.1f})
        {
            std::vector<float> radii (256);
            // A sample of 1 gives 1.1 * 70 = 77 and -1 gives 0.84 * 70 = 58.8, so the flower stays
            // positive in radius and, centred at 85, inside the 170 pixel image.
            for (int i = 0; i < 256; ++i)
                radii[(size_t)i] = ((0.5f * waveforms[w](i) + 0.5f) * 0.26f + 0.84f) * 70.0f;

            juce::Path outline;
            ASSERT_TRUE (OrluneUI::buildSixRayFlowerOutline (outline, centre, angle, radii.data(), 256));
            const auto expected = filledFlower (orlune::test::classicviz::sixRayZigzag (centre, angle, radii));
            const auto actual = filledFlower (outline);
            // Where several loops share an edge the path's antialiased rim sums their partial
            // coverage; the outline covers such a rim pixel once. Anywhere else they agree, but
            // for the faint trails (a few alpha steps) that the path's many coincident edges can
            // leave along a scan line.
            const auto alphaAt = [] (const juce::Image& image, int x, int y)
            { return x < 0 || y < 0 || x >= 170 || y >= 170 ? 0 : (int)image.getPixelAt (x, y).getAlpha(); };
            int rim = 0, elsewhere = 0;
            for (int y = 0; y < 170; ++y)
                for (int x = 0; x < 170; ++x)
                {
                    const int difference = std::abs (alphaAt (expected, x, y) - alphaAt (actual, x, y));
                    if (difference <= 2)
                        continue;
                    // A rim pixel has both a full and an empty reference pixel in its 3 x 3
                    // neighbourhood, itself included.
                    bool nearInside = false, nearOutside = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                        {
                            nearInside = nearInside || alphaAt (expected, x + dx, y + dy) == 255;
                            nearOutside = nearOutside || alphaAt (expected, x + dx, y + dy) == 0;
                        }
                    // A difference of 5 counts on the rim but is let pass elsewhere; 9 counts in
                    // both places.
                    if (nearInside && nearOutside)
                        ++rim;
                    else if (difference > 8)
                        ++elsewhere;
                }
            EXPECT_EQ (elsewhere, 0) << "waveform " << w << ", angle " << angle;
            EXPECT_LT (rim, 400) << "waveform " << w << ", angle " << angle;
        }
}

TEST (SixRayFlowerOutline, RefusesRadiiThatAreNotPositive)
{
    std::vector<float> radii (256, 40.0f);
    juce::Path outline;
    // One bad radius among 256 is enough for a refusal, which must leave the empty path empty.
    radii[100] = 0.0f;
    EXPECT_FALSE (OrluneUI::buildSixRayFlowerOutline (outline, {85.0f, 85.0f}, 0.0f, radii.data(), 256));
    EXPECT_TRUE (outline.isEmpty());
    radii[100] = -3.0f;
    EXPECT_FALSE (OrluneUI::buildSixRayFlowerOutline (outline, {85.0f, 85.0f}, 0.0f, radii.data(), 256));
}
} // namespace
