/*
 * Compares a flower outline built as fillable bands with the same outline stroked by JUCE. Both
 * are drawn into 170 by 170 images and their alpha is compared pixel by pixel, over five waveforms
 * and three settings of energy, scale and angle. A second test hands the builder a radius too near
 * the centre and expects a refusal. Within a test one builder and one path serve all the builds,
 * so nothing of an earlier build may show in a later one.
 */
#include "ui/panels/visualizers/SixRayFlowerStroke.h"

#include "SixRayZigzag.h"
#include "ui/support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace
{
// The flower's outline as it is stroked directly.
juce::Image strokedFlowerZigzag (juce::Point<float> centre, float firstRayAngle, const std::vector<float>& radii)
{
    const auto path = orlune::test::classicviz::sixRayZigzag (centre, firstRayAngle, radii);
    auto image = orlune::test::ui::blankImage (170, 170);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered));
    return image;
}

juce::Image filledFlowerStroke (const juce::Path& stroke, juce::Point<float> centre, float firstRayAngle)
{
    auto image = orlune::test::ui::blankImage (170, 170);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    // The built path lies around the origin with its first ray at angle 0, so it is turned first
    // and moved second; the other order would swing it about the image's corner.
    g.fillPath (stroke, juce::AffineTransform::rotation (firstRayAngle).translated (centre));
    return image;
}

// The bands fill what the stroke covers. Where the path's steps coincide (a flat waveform,
// no energy, a square wave's runs) the stroke sums their antialiased edges into a harder rim
// that the bands draw once; anywhere else the two differ by a few percent of their ink.
TEST (SixRayFlowerStroke, CoversWhatTheStrokedPathCovers)
{
    std::mt19937 noise (11);
    std::uniform_real_distribution<float> unit (-1.0f, 1.0f);
    struct Case
    {
        std::function<float (int)> waveform;
        bool stepsCoincide;
    };
    const std::vector<Case> cases{
        {[] (int i) { return 1.0f - 2.0f * (float)i / 255.0f; }, false},
        {[] (int i) { return std::sin ((float)i / 256.0f * juce::MathConstants<float>::twoPi); }, false},
        {[] (int i) { return std::sin ((float)i / 256.0f * juce::MathConstants<float>::twoPi * 5.0f); }, false},
        {[&] (int) { return unit (noise); }, false},
        {[] (int i) { return i < 128 ? 0.8f : -0.8f; }, true},
    };
    const juce::Point<float> centre (85.0f, 85.0f);
    OrluneUI::SixRayFlowerStroke builder;
    juce::Path stroke;
    for (size_t w = 0; w < cases.size(); ++w)
        for (const auto& [energy, scale, angle] : {std::tuple{0.0f, 80.0f, 0.0f}, std::tuple{0.7f, 80.0f, 0.9f},
                                                   std::tuple{1.0f, 64.0f, 4.1f}})
        {
            std::vector<float> radii (256);
            // Maps the waveform's -1..1 to 0..1. At energy 0.7 and scale 80 the radii run from
            // 67.2 to 81.76, inside the 85 pixels between centre and edge.
            for (int i = 0; i < 256; ++i)
                radii[(size_t)i] = ((0.5f * cases[w].waveform (i) + 0.5f) * 0.26f * energy + 0.84f) * scale;

            ASSERT_TRUE (builder.build (stroke, radii.data(), 256, 1.0f));
            // The last of 256 points lies opposite the first (255 = 42 * 6 + 3), so the closing
            // line crosses the centre.
            const auto expected = strokedFlowerZigzag (centre, angle, radii);
            const auto actual = filledFlowerStroke (stroke, centre, angle);
            long ink = 0, difference = 0;
            int missing = 0, extra = 0;
            for (int y = 0; y < 170; ++y)
                for (int x = 0; x < 170; ++x)
                {
                    const int a = expected.getPixelAt (x, y).getAlpha(), b = actual.getPixelAt (x, y).getAlpha();
                    ink += a;
                    difference += std::abs (a - b);
                    // Edge pixels may differ in shade, but one more than half covered in one
                    // picture must not be blank in the other.
                    missing += a > 128 && b == 0 ? 1 : 0;
                    extra += b > 128 && a == 0 ? 1 : 0;
                }
            const auto where = "waveform " + std::to_string (w) + ", energy " + std::to_string (energy);
            EXPECT_EQ (missing, 0) << where;
            EXPECT_EQ (extra, 0) << where;
            // Energy 0 makes all radii equal, so the steps coincide whatever the waveform.
            if (!cases[w].stepsCoincide && energy > 0.0f)
            {
                EXPECT_LT ((double)difference, 0.03 * (double)ink) << where;
            }
        }
}

TEST (SixRayFlowerStroke, RefusesStepsWhoseStrokeReachesTheCentre)
{
    std::vector<float> radii (256, 40.0f);
    OrluneUI::SixRayFlowerStroke builder;
    juce::Path stroke;
    ASSERT_TRUE (builder.build (stroke, radii.data(), 256, 1.0f));
    EXPECT_FALSE (stroke.isEmpty());
    radii[200] = 0.3f; // its steps pass within half the line width of the centre
    EXPECT_FALSE (builder.build (stroke, radii.data(), 256, 1.0f));
    // A refused build also clears the path that the successful one filled.
    EXPECT_TRUE (stroke.isEmpty());
    radii[200] = -5.0f;
    EXPECT_FALSE (builder.build (stroke, radii.data(), 256, 1.0f));
}
} // namespace
