#include "ui/panels/PrismAuditionPreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
juce::AudioBuffer<float> auditionFixtureWave (int n, const std::function<float (int)>& sample)
{
    juce::AudioBuffer<float> b (1, n);
    for (int i = 0; i < n; ++i)
        b.setSample (0, i, sample (i));
    return b;
}

// The waveform scaled to a peak of 0.98, as the preview shows an unchanged one.
juce::AudioBuffer<float> auditionNormalised (const juce::AudioBuffer<float>& b)
{
    juce::AudioBuffer<float> out (b);
    const float peak = out.getMagnitude (0, 0, out.getNumSamples());
    if (peak > 1.0e-6f)
        out.applyGain (0.98f / peak);
    return out;
}

void expectAuditionSamplesNear (const juce::AudioBuffer<float>& got, const juce::AudioBuffer<float>& want, float tolerance)
{
    ASSERT_EQ (got.getNumChannels(), 1);
    ASSERT_EQ (got.getNumSamples(), want.getNumSamples());
    for (int i = 0; i < want.getNumSamples(); ++i)
        ASSERT_NEAR (got.getSample (0, i), want.getSample (0, i), tolerance) << "sample " << i;
}

PrismAuditionPreview::Settings auditionMutate (int index, float amount, juce::int64 seed = 1234)
{
    PrismAuditionPreview::Settings s;
    s.warpAspect = false;
    s.itemIndex = index;
    s.amount = amount;
    s.seed = seed;
    return s;
}
} // namespace

TEST (PrismAuditionPreview, ArithmeticPreviewsOnFixtureWaveforms)
{
    PrismAuditionPreview preview;
    juce::AudioBuffer<float> out;
    const auto sine = [] (int n) {
        return auditionFixtureWave (n, [n] (int i) { return 0.5f * std::sin (juce::MathConstants<float>::twoPi * (float)i / (float)n); });
    };

    // Warp with amount 0: the waveform as it is, at a peak of 0.98 (the bend wraps the cycle's
    // last sample onto its first).
    PrismAuditionPreview::Settings warp;
    const auto dry256 = sine (256);
    ASSERT_TRUE (preview.render (dry256, warp, out));
    auto cycle = dry256;
    cycle.setSample (0, 255, dry256.getSample (0, 0));
    expectAuditionSamplesNear (out, auditionNormalised (cycle), 1.0e-6f);

    // Warp with amount 1: a quarter into the cycle reads its start (dry[0] is the peak here).
    const auto ramp = auditionFixtureWave (257, [] (int i) { return i == 0 ? 1.0f : 0.5f * (float)i / 256.0f - 0.25f; });
    warp.amount = 1.0f;
    ASSERT_TRUE (preview.render (ramp, warp, out));
    EXPECT_FLOAT_EQ (out.getSample (0, 64), 0.98f);

    // HCM at amount 1 drives by 15 before tanh.
    ASSERT_TRUE (preview.render (dry256, auditionMutate (1, 1.0f), out));
    auto driven = auditionFixtureWave (256, [&] (int i) { return std::tanh (15.0f * dry256.getSample (0, i)); });
    expectAuditionSamplesNear (out, auditionNormalised (driven), 1.0e-5f);

    // The dry picture: Wavefold below 0.001 or below 2048 samples, Velmira off 2048 samples,
    // an index outside the table, a bend over a single sample.
    const auto dry4096 = sine (4096);
    struct DryCase
    {
        const char* what;
        const juce::AudioBuffer<float>* wave;
        PrismAuditionPreview::Settings settings;
    };
    PrismAuditionPreview::Settings single;
    single.amount = 1.0f;
    const auto one = auditionFixtureWave (1, [] (int) { return -0.5f; });
    for (const auto& c : {DryCase{"wavefold 0.0005", &dry4096, auditionMutate (2, 0.0005f)},
                          DryCase{"wavefold on 256", &dry256, auditionMutate (2, 1.0f)},
                          DryCase{"velmira on 256", &dry256, auditionMutate (4, 1.0f)},
                          DryCase{"index 9", &dry256, auditionMutate (9, 1.0f)},
                          DryCase{"bend of one sample", &one, single}})
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (preview.render (*c.wave, c.settings, out));
        expectAuditionSamplesNear (out, auditionNormalised (*c.wave), 1.0e-6f);
    }

    // Wavefold on two 2048-sample frames: t = 0 and t = 1 both give e = 0.
    const float amount = 0.5f;
    juce::Random random (1234);
    const float r = random.nextFloat();
    const float offset = (random.nextBool() ? 0.5f : -0.5f) * amount;
    juce::ignoreUnused (r);
    const float g0 = 1.0f + 2.0f * amount;
    auto folded = auditionFixtureWave (4096, [&] (int i) {
        return std::sin ((dry4096.getSample (0, i) + 0.3f * offset) * g0 * juce::MathConstants<float>::halfPi);
    });
    ASSERT_TRUE (preview.render (dry4096, auditionMutate (2, amount), out));
    expectAuditionSamplesNear (out, auditionNormalised (folded), 1.0e-5f);

    // An empty waveform leaves the result alone.
    juce::AudioBuffer<float> empty (1, 0);
    EXPECT_FALSE (preview.render (empty, warp, out));
    EXPECT_EQ (out.getNumSamples(), 4096);
}

TEST (PrismAuditionPreview, TheSeedFixesThePictureAndRecipesFillTheWaveformLength)
{
    const auto dry = auditionFixtureWave (256, [] (int i) { return std::sin (juce::MathConstants<float>::twoPi * (float)i / 256.0f); });
    PrismAuditionPreview preview;
    juce::AudioBuffer<float> first, again, other;
    ASSERT_TRUE (preview.render (dry, auditionMutate (0, 0.7f, 99), first));
    ASSERT_TRUE (preview.render (dry, auditionMutate (0, 0.7f, 99), again));
    expectAuditionSamplesNear (again, first, 0.0f);
    ASSERT_TRUE (preview.render (dry, auditionMutate (0, 0.7f, 100), other));
    float difference = 0.0f;
    for (int i = 0; i < 256; ++i)
        difference = std::max (difference, std::abs (other.getSample (0, i) - first.getSample (0, i)));
    EXPECT_GT (difference, 1.0e-3f) << "another seed draws another ratio";

    // Spectral Resonator with its gain at 0 is the dry waveform; the recipes give a frame of
    // the waveform's length, equal for equal settings.
    auto resonator = auditionMutate (3, 0.5f);
    resonator.satellites[2] = 0.0f;
    ASSERT_TRUE (preview.render (dry, resonator, first));
    expectAuditionSamplesNear (first, auditionNormalised (dry), 1.0e-6f);
    for (int index : {5, 6, 7})
    {
        SCOPED_TRACE (index);
        ASSERT_TRUE (preview.render (dry, auditionMutate (index, 0.4f), first));
        ASSERT_TRUE (preview.render (dry, auditionMutate (index, 0.4f), again));
        ASSERT_EQ (first.getNumSamples(), 256);
        expectAuditionSamplesNear (again, first, 0.0f);
        EXPECT_GT (first.getMagnitude (0, 0, 256), 0.5f);
    }
}
