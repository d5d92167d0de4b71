/*
 * Drives the orrery by hand on a stepped clock and checks what it paints, either as pixels of an
 * image or as the list of fills recorded from a paint. Waveform and telemetry have to be pushed
 * before a paint, since the picture is drawn from them. Strokes are picked out of the recorded
 * fills by RGB, so the tests rebuild the expected colours; changing a colour mix in the orrery
 * makes them find no strokes at all.
 */
#include "ui/panels/visualizers/OrreryVAModeVisualizer.h"

#include "ui/panels/visualizers/ClassicVisualizerFixture.h"

#include <gtest/gtest.h>

namespace
{
// An orrery shown at 170 x 170 on a stepped clock.
struct ShownOrrery
{
    // Declared first because members are built in order: the orrery takes its clock from here, and
    // the shown picture, which refers to the orrery, is destroyed before it.
    orlune::test::classicviz::SteppedClock clock;
    OrreryVAModeVisualizer orrery{clock.clock()};
    orlune::test::classicviz::ShownPicture shown{orrery};

    void feed (const ORLUNE::Visualization::VisualizerTelemetry& t, const juce::AudioBuffer<float>& wave, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
        {
            // 16 ms is the shortest gap at which a new waveform is taken, so no push in this loop
            // is dropped.
            clock.advance (16.0);
            orrery.pushTelemetry (t, wave);
            orrery.timerCallback();
        }
    }

    std::vector<orlune::test::ui::RecordedFill> fills() { return orlune::test::classicviz::recordPaint (orrery); }
};

TEST (OrreryVAModeVisualizer, DrawsNothingBeforeItsFirstWaveformThenStaysInItsHexagon)
{
    ShownOrrery o;
    o.feed (orlune::test::classicviz::busyRecord(), juce::AudioBuffer<float> (1, 0), 10);
    EXPECT_FALSE (o.orrery.hasWaveform());
    EXPECT_EQ (orlune::test::classicviz::inkPixels (orlune::test::ui::paintToImage (o.orrery)), 0);

    o.feed (orlune::test::classicviz::busyRecord(), orlune::test::classicviz::sawCycle(), 30);
    const auto image = orlune::test::ui::paintToImage (o.orrery);
    EXPECT_GT (orlune::test::classicviz::inkPixels (image), 10000);
    EXPECT_EQ (orlune::test::classicviz::inkOutsideHexagon (image, 69.36f, false), 0);
}

TEST (OrreryVAModeVisualizer, TakesAWaveformAtMostEvery16MsResampledTo256Points)
{
    ShownOrrery o;
    const ORLUNE::Visualization::VisualizerTelemetry t;
    juce::AudioBuffer<float> ramp (1, 3);
    ramp.setSample (0, 0, -1.0f);
    ramp.setSample (0, 1, 1.0f);
    ramp.setSample (0, 2, 0.0f);
    o.orrery.pushTelemetry (t, ramp);
    const auto& display = o.orrery.getDisplayBuffer();
    ASSERT_EQ (display.getNumSamples(), 256);
    EXPECT_EQ (display.getSample (0, 0), -1.0f);
    // Point 51 of 0 to 255 lies at 51 x 2 / 255 = 0.4 of the way from the first source sample to
    // the second, giving -0.2. The end points fall on source samples and need no tolerance.
    EXPECT_NEAR (display.getSample (0, 51), -1.0f + 2.0f * 0.4f, 1e-5f);
    EXPECT_EQ (display.getSample (0, 255), 0.0f);

    const auto saw = orlune::test::classicviz::sawCycle (1000);
    // 15 ms after the accepted push the saw is ignored and the ramp's -1 stays; one more reaches
    // 16 and the saw replaces it.
    o.clock.advance (15.0);
    o.orrery.pushTelemetry (t, saw);
    EXPECT_EQ (display.getSample (0, 0), -1.0f);
    o.clock.advance (1.0);
    o.orrery.pushTelemetry (t, saw);
    EXPECT_EQ (display.getSample (0, 0), 1.0f);
    EXPECT_EQ (display.getSample (0, 255), -1.0f);
}

// The orbits' second strokes, in drawing order: the orbit colour brightened, at alpha
// 255 x fade x (0.24 level + 0.12), fade = 0.55 + 0.45 (1 - 1.2 |t|) for offset t.
std::vector<int> orbitStrokeAlphas (ShownOrrery& o, int voices)
{
    auto t = ORLUNE::Visualization::VisualizerTelemetry{};
    t.level = 1.0f;
    t.unisonVoices = voices;
    o.feed (t, orlune::test::classicviz::sawCycle(), 8);
    const auto orbit = o.orrery.primaryColour.interpolatedWith (o.orrery.secondaryColour, 0.25f).brighter (0.35f);
    std::vector<int> alphas;
    for (const auto& fill : o.fills())
        if (orlune::test::classicviz::hasRgbOf (fill, orbit))
            alphas.push_back (fill.fill.colour.getAlpha());
    return alphas;
}

TEST (OrreryVAModeVisualizer, DrawsOneOrbitPerVoiceUpToSix)
{
    // At level 1 the factor 0.24 + 0.12 is 0.36. The centre gives 255 x 0.36 = 91.8, so 92; an
    // offset of 5/12 gives 0.775 x 91.8 = 71.1, so 71.
    const auto alphaAt = [] (float t)
    { return juce::roundToInt (255.0f * ((1.0f - 1.2f * std::abs (t)) * 0.45f + 0.55f) * 0.36f); };
    {
        ShownOrrery o;
        EXPECT_EQ (orbitStrokeAlphas (o, 1), std::vector<int> ({alphaAt (0.0f)}));
    }
    {
        ShownOrrery o;
        // Sixteen voices are capped at six orbits, at offsets (i - 2.5) / 6; the fade takes |t|,
        // which makes the list symmetrical.
        const std::vector<int> six{alphaAt (5.0f / 12.0f), alphaAt (3.0f / 12.0f), alphaAt (1.0f / 12.0f),
                                   alphaAt (1.0f / 12.0f), alphaAt (3.0f / 12.0f), alphaAt (5.0f / 12.0f)};
        EXPECT_EQ (orbitStrokeAlphas (o, 16), six);
    }
}

TEST (OrreryVAModeVisualizer, TheDiamondTraceHas84PointsOnEveryThirdSample)
{
    ShownOrrery o;
    const ORLUNE::Visualization::VisualizerTelemetry t;
    juce::AudioBuffer<float> wave (1, 256);
    // At rest (cutoff open, no FM) the core is the primary colour a tenth towards white and the
    // trace that core 0.55 towards white; the trace's two strokes are the fills in its colour.
    const auto trace = o.orrery.primaryColour.interpolatedWith (juce::Colours::white, 0.1f)
                           .interpolatedWith (juce::Colours::white, 0.55f);
    // Height of the taller trace stroke for a flat wave with one spike, or with none when
    // `spikeAt` is negative. A spike stretches the bounds only if the trace visits its sample.
    const auto traceHeight = [&] (int spikeAt)
    {
        wave.clear();
        if (spikeAt >= 0)
            wave.setSample (0, spikeAt, 1.0f);
        o.clock.advance (16.0);
        o.orrery.pushTelemetry (t, wave);
        float height = 0.0f;
        int strokes = 0;
        for (const auto& fill : o.fills())
            if (orlune::test::classicviz::hasRgbOf (fill, trace))
            {
                ++strokes;
                height = juce::jmax (height, fill.bounds.getHeight());
            }
        EXPECT_EQ (strokes, 2);
        return height;
    };
    o.feed (t, wave, 8);
    const float flat = traceHeight (-1);
    // 256 samples resample to 256 points unchanged, so a spike keeps its index. The last of the 84
    // points reads sample 83 x 3 = 249, and 250 is stepped over.
    EXPECT_NEAR (traceHeight (250), flat, 0.01f);
    EXPECT_NEAR (traceHeight (252), flat, 0.01f); // would be point 85
    EXPECT_GT (traceHeight (249), flat + 2.0f);
}
} // namespace
