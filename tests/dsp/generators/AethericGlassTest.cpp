#include <gtest/gtest.h>

#include "FrameMeasures.h"
#include "RenderFrame.h"
#include "dsp/generators/AethericGlass.h"
#include "dsp/generators/FramePeak.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <cmath>

using namespace ORLUNE::Generators;
using orlune::test::peakOf;
using orlune::test::renderFrame;

TEST (AethericGlass, DensitySetsThePartialCount)
{
    const std::pair<float, int> cases[] = {
        {0.01f, 4}, // 3.55 truncated is 3, raised to 4
        {0.0f, 4},  {0.5f, 128}, {0.999f, 255}, {1.0f, 256}, {7.0f, 256}, {-1.0e30f, 4}, {1.0e30f, 256},
    };
    for (const auto& [density, partials] : cases)
        EXPECT_EQ (AethericGlass::partialCount (density), partials) << density;

    // The frame follows the count: densities that truncate alike render alike.
    const auto renderAt = [] (float density)
    {
        AethericGlass glass;
        glass.setParameter (AethericGlass::kDensity, density);
        return renderFrame (glass, 0.0f);
    };
    EXPECT_EQ (renderAt (0.0f), renderAt (0.01f));
    EXPECT_NE (renderAt (0.01f), renderAt (0.02f)); // 6.1 gives 6
    EXPECT_EQ (renderAt (1.0f), renderAt (3.0f));
}

namespace
{
// The loudest bank the ranges allow (rising tilt, no damping, every partial, full brightness),
// with one value changed, from a fresh instance.
std::vector<float> renderLoudBank (int id, float value)
{
    AethericGlass glass;
    glass.setParameter (AethericGlass::kSpectralTilt, 1.0f);
    glass.setParameter (AethericGlass::kDamping, 0.0f);
    glass.setParameter (AethericGlass::kDensity, 1.0f);
    glass.setParameter (AethericGlass::kBrightness, 1.0f);
    glass.setParameter (id, value);
    return renderFrame (glass, 0.0f);
}
} // namespace

TEST (AethericGlass, QuietFramesKeepTheirLevelAndLoudOnesComeTo0_95)
{
    // Brightness scales the bank linearly: a quiet reference tells what any brightness renders
    // before the level stage.
    const auto reference = renderLoudBank (AethericGlass::kBrightness, 0.01f);
    const float rawPeak = peakOf (reference);
    ASSERT_GT (rawPeak, 0.0095f) << "brightness 1 must take the bank above 0.95";
    ASSERT_LT (rawPeak, 0.95f);

    // Peak 0.95 exactly keeps its level (the gain is limited to 1).
    const auto atLimit = renderLoudBank (AethericGlass::kBrightness, 0.01f * 0.95f / rawPeak);
    EXPECT_NEAR (peakOf (atLimit), 0.95f, 1.0e-5f);

    // Louder is brought to 0.95 by one gain.
    const auto loud = renderLoudBank (AethericGlass::kBrightness, 1.0f);
    EXPECT_NEAR (peakOf (loud), 0.95f, 1.0e-5f);
    const float gain = 0.95f / (100.0f * rawPeak);
    for (size_t s = 0; s < loud.size(); s += 97)
        EXPECT_NEAR (loud[s], reference[s] * 100.0f * gain, 1.0e-4f) << s;
}

TEST (AethericGlass, ShapingValuesPastTheirRangesRenderAsTheRangeEnds)
{
    // They are stored as given but shape the bank within their ranges: past them the roll-off
    // would rise with the partial number, the damping term divide by zero and the brightness be
    // an unbounded gain.
    struct Case
    {
        int id;
        float pastTheRange, rangeEnd;
    };
    const Case cases[] = {
        {AethericGlass::kBrightness, 7.0f, 1.0f},      {AethericGlass::kBrightness, 1.0e30f, 1.0f},
        {AethericGlass::kBrightness, -2.0f, 0.0f},     {AethericGlass::kSpectralTilt, 2.5f, 1.0f},
        {AethericGlass::kSpectralTilt, -40.0f, -1.0f}, {AethericGlass::kDamping, -0.9f, 0.0f},
        {AethericGlass::kDamping, 30.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        AethericGlass stored;
        stored.setParameter (c.id, c.pastTheRange);
        EXPECT_EQ (stored.getParameterValue (c.id), c.pastTheRange) << c.id;

        const auto past = renderLoudBank (c.id, c.pastTheRange);
        EXPECT_EQ (past, renderLoudBank (c.id, c.rangeEnd)) << c.id << " = " << c.pastTheRange;
        EXPECT_LE (peakOf (past), 0.95f) << c.id << " = " << c.pastTheRange;
    }
}

TEST (AethericGlass, PhasesRunOnFromFrameToFrame)
{
    AethericGlass glass;
    AethericGlass fresh;
    const auto first = renderFrame (glass, 0.5f);
    const auto second = renderFrame (glass, 0.5f);
    EXPECT_NE (first, second);
    EXPECT_EQ (renderFrame (fresh, 0.5f), first);

    // Lowering the density keeps the upper phases; raising it again resumes them, so an
    // instance that went down and up matches one that stayed at full density throughout
    // only in the partials that kept sounding: the frames differ from a fresh start.
    AethericGlass wandering;
    wandering.setParameter (AethericGlass::kDensity, 1.0f);
    renderFrame (wandering, 0.0f);
    wandering.setParameter (AethericGlass::kDensity, 0.5f);
    renderFrame (wandering, 0.0f);
    wandering.setParameter (AethericGlass::kDensity, 1.0f);
    AethericGlass restarted;
    restarted.setParameter (AethericGlass::kDensity, 1.0f);
    EXPECT_NE (renderFrame (wandering, 0.0f), renderFrame (restarted, 0.0f));
}

TEST (AethericGlass, WritesEveryChannelAndCopesWithEmptyBuffers)
{
    AethericGlass glass;
    juce::AudioBuffer<float> stereo (2, 512);
    stereo.setSample (1, 10, 5.0f);
    glass.generateFrame (0.2f, stereo);
    EXPECT_EQ (stereo.getSample (1, 10), 0.0f); // cleared, then scaled with channel 0
    EXPECT_GT (stereo.getMagnitude (0, 0, 512), 0.0f);

    juce::AudioBuffer<float> empty (1, 0);
    glass.generateFrame (0.2f, empty);
    juce::AudioBuffer<float> noChannels (0, 64);
    glass.generateFrame (0.2f, noChannels);
}

TEST (AethericGlass, AFrameAfterTheFirstAllocatesNothing)
{
    AethericGlass glass;
    glass.setParameter (AethericGlass::kDensity, 1.0f);
    juce::AudioBuffer<float> buffer (1, 2048);
    glass.generateFrame (0.0f, buffer);
    const orlune::test::ScopedAllocationCount allocations;
    for (int i = 0; i < 4; ++i)
        glass.generateFrame ((float)i / 3.0f, buffer);
    EXPECT_EQ (allocations.count(), 0u);
}

namespace
{
// The bank as first written, one std::sin per partial and sample, kept here to show that the
// recipe's faster rendering sounds the same. Settings within their ranges.
struct AethericGlassReferenceBank
{
    float fundamental = 220.0f, inharmonicity = 0.0f, density = 0.5f, tilt = 0.0f, damping = 0.5f, brightness = 0.5f;
    std::vector<float> phases;

    std::vector<float> render (float morph, int n)
    {
        constexpr float twoPi = 6.2831855f;
        std::vector<float> out ((size_t)n, 0.0f);
        const int count = AethericGlass::partialCount (density);
        if (phases.size() < (size_t)count)
            phases.resize ((size_t)count, 0.0f);
        const float k2 = 2.0f * std::pow (inharmonicity, 1.5f);
        const float dampEff = (1.0f - damping) * morph * 0.8f + damping;
        const float tiltEff = tilt - 0.5f * morph;
        const float a = 1.0f - 0.5f * tiltEff;
        const float p = 3.0f - 2.0f * tiltEff;
        const float amp = brightness * (1.0f - 0.3f * morph);
        const auto partials = (float)count;
        for (int k = 1; k <= count; ++k)
        {
            const auto kf = (float)k;
            const float roll = std::pow (1.0f / (kf * a + 1.0f), p);
            const float step = ((kf / partials) * k2 + 1.0f) * kf * fundamental / 44100.0f;
            const float weight = 1.0f / (dampEff * kf * 0.05f + 1.0f) * (1.0f - 0.5f * kf / partials) * roll;
            float phase = phases[(size_t)(k - 1)];
            for (int s = 0; s < n; ++s)
            {
                out[(size_t)s] += std::sin (twoPi * phase) * weight * amp;
                phase += step;
                phase -= std::floor (phase);
            }
            phases[(size_t)(k - 1)] = std::isfinite (phase) ? phase : 0.0f;
        }
        for (auto& sample : out)
            if (!std::isfinite (sample))
                sample = 0.0f;
        const float peak = ORLUNE::Generators::FramePeak::of (out.data(), n);
        if (peak > 0.000001f)
        {
            const float gain = std::clamp (ORLUNE::Generators::FramePeak::gainTo (0.95f, peak), 0.2f, 1.0f);
            ORLUNE::Generators::FramePeak::scale (out.data(), n, gain);
        }
        return out;
    }
};
} // namespace

TEST (AethericGlass, SoundsAsTheOneSinePerSampleBank)
{
    // Three frames in a row (phases run on) at each setting and frame length. Samples may differ
    // by a few float steps: libm's sinf itself differs by one between CPUs.
    struct Case
    {
        float fundamental, inharmonicity, density, tilt, damping, brightness;
        int samples;
    };
    const Case cases[] = {
        {220.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 2048},      // construction values
        {1500.0f, 0.7f, 1.0f, -0.6f, 0.5f, 0.5f, 2048},    // 256 partials, some above Nyquist
        {20.0f, 1.0f, 0.01f, 1.0f, 0.0f, 1.0f, 2048},      // 4 partials
        {2000.0f, 0.35f, 0.73f, 0.4f, 1.0f, 0.8f, 1000},   // a partial count and length off any block
        {433.0f, 0.1f, 0.2f, -1.0f, 0.2f, 0.3f, 7},
        {-310.0f, 0.2f, 0.3f, 0.0f, 0.5f, 0.5f, 2048},     // stored as given: phases run backwards
        {3.0e11f, 0.0f, 0.1f, 0.0f, 0.5f, 0.5f, 2048},     // many cycles per sample
        {220.0f, 1.0e30f, 0.5f, 0.0f, 0.5f, 0.5f, 2048},   // the steps overflow: silence
    };
    for (const auto& c : cases)
    {
        AethericGlass glass;
        glass.setParameter (AethericGlass::kFundamental, c.fundamental);
        glass.setParameter (AethericGlass::kInharmonicity, c.inharmonicity);
        glass.setParameter (AethericGlass::kDensity, c.density);
        glass.setParameter (AethericGlass::kSpectralTilt, c.tilt);
        glass.setParameter (AethericGlass::kDamping, c.damping);
        glass.setParameter (AethericGlass::kBrightness, c.brightness);
        AethericGlassReferenceBank reference{c.fundamental, c.inharmonicity, c.density, c.tilt, c.damping, c.brightness, {}};

        for (const float morph : {0.0f, 0.45f, 1.0f})
        {
            const auto expected = reference.render (morph, c.samples);
            const auto actual = renderFrame (glass, morph, c.samples);
            float worst = 0.0f;
            for (size_t s = 0; s < expected.size(); ++s)
                worst = std::max (worst, std::abs (actual[s] - expected[s]));
            EXPECT_LE (worst, 2.0e-6f) << c.fundamental << " / " << c.density << ", " << c.samples
                                       << " samples, morph " << morph;
        }
    }
}
