/*
 * Turns one channel of a waveform into a picture of what a warp or mutation setting does to it.
 * render copies the channel into dry and wet, lets one branch rewrite wet, scales wet to a fixed
 * peak and only then writes the result. Items 5 to 7 go through renderRecipe, which sets up a
 * newly built generator and copies its frame into wet. A branch that does not apply to the given
 * length or item leaves wet as the dry copy.
 */
#include "ui/panels/PrismAuditionPreview.h"

#include "dsp/generators/ChaosCore.h"
#include "dsp/generators/HarmonicManifoldEngine.h"
#include "dsp/generators/SpectralLatticeResonator.h"
#include "dsp/generators/VelmiraSpectralRecombinator.h"

#include <cmath>

namespace
{
// y minus its integer part, lifted into 0..1.
float wrapUnit (float y)
{
    // The cast truncates towards zero, so a negative y leaves a negative remainder: 1.25 gives
    // 0.25, while -0.25 stays -0.25 and is then lifted to 0.75. Exactly 1 gives 0.
    float w = y - (float)(int)y;
    if (w < 0.0f)
        w += 1.0f;
    return w;
}

// Linear interpolation of `dry` at position p (0 .. n - 1).
float readAt (const float* dry, int n, float p)
{
    // Needs n of at least 1. At p = n - 1 both indices name the last sample and t is 0, so nothing
    // past the end is read.
    const int i0 = juce::jlimit (0, n - 1, (int)p);
    const int i1 = juce::jmin (i0 + 1, n - 1);
    const float t = p - (float)i0;
    return (1.0f - t) * dry[i0] + t * dry[i1];
}
} // namespace

bool PrismAuditionPreview::render (const juce::AudioBuffer<float>& waveform, const Settings& settings,
                                   juce::AudioBuffer<float>& result)
{
    const int n = waveform.getNumChannels() > 0 ? waveform.getNumSamples() : 0;
    if (n <= 0)
        return false;

    dry.setSize (1, n, false, false, true);
    wet.setSize (1, n, false, false, true);
    dry.copyFrom (0, 0, waveform, 0, 0, n);
    // Because wet starts as the dry waveform, a case below that breaks early still leaves a
    // picture to normalise.
    wet.copyFrom (0, 0, waveform, 0, 0, n);
    const float* d = dry.getReadPointer (0);
    float* w = wet.getWritePointer (0);

    // Seeded again on each call. The order of the draws is part of the result: an added or moved
    // draw changes the picture a given seed yields.
    juce::Random random (settings.seed);
    const float amount = settings.amount;
    const auto satellite = [&settings] (int k, float fallback) { return settings.satellites[(size_t)k].value_or (fallback); };
    const float span = (float)(n - 1);

    if (settings.warpAspect)
    {
        // The bend; a single sample has no span to bend over.
        if (n >= 2)
            for (int i = 0; i < n; ++i)
            {
                const float x = (float)i / span;
                // The bend is zero at both ends and largest in the middle. With amount 0.25, x =
                // 0.5 gives y = 0.75, so for n = 2049 the middle sample shows dry sample 1536.
                const float y = x + 4.0f * x * (1.0f - x) * amount;
                w[i] = readAt (d, n, wrapUnit (y) * span);
            }
    }
    else
    {
        switch (settings.itemIndex)
        {
            case 0: // Spectral FM
            {
                // The ratio lies from 1 up to just under 5. Depth is 0.8 at full amount, so y can
                // leave 0..1 on either side and has to be wrapped before the read.
                const float ratio = 1.0f + 4.0f * random.nextFloat();
                const float depth = amount * 8.0f * 0.1f;
                for (int i = 0; i < n; ++i)
                {
                    const float x = (float)i / (float)n;
                    const float y = x + depth * std::sin (juce::MathConstants<float>::twoPi * x * ratio);
                    w[i] = readAt (d, n, wrapUnit (y) * span);
                }
                break;
            }
            case 1: // HCM
                for (int i = 0; i < n; ++i)
                    w[i] = std::tanh (d[i] * (1.0f + 14.0f * amount));
                break;
            case 2: // Wavefold, per 2048-sample frame
            {
                // Both tests come before the random draws; when either holds, the dry waveform is
                // shown.
                if (amount < 0.001f || n < 2048)
                    break;
                const float r = random.nextFloat();
                const bool up = random.nextBool();
                const float offset = (up ? 0.5f : -0.5f) * amount;
                const float g0 = 1.0f + 2.0f * amount;
                const float g1 = (1.0f + 0.1f * (r - 0.5f)) * (1.0f + 14.0f * amount);
                // Whole frames only: for n = 5000 two frames are folded and the last 904 samples
                // stay dry.
                const int frames = n / 2048;
                for (int k = 0; k < frames; ++k)
                {
                    const float t = frames > 1 ? (float)k / (float)(frames - 1) : 0.0f;
                    // An arch over the frames: with three frames e is 0, 1, 0. With one or two
                    // frames it stays 0, so shift is 0.3 of offset and gain uses g0 alone.
                    const float e = frames > 1 ? 4.0f * t * (1.0f - t) : 0.0f;
                    const float shift = (0.3f + 0.7f * e) * offset;
                    const float gain = (g0 + (g1 - g0) * e) * juce::MathConstants<float>::halfPi;
                    for (int i = k * 2048; i < (k + 1) * 2048; ++i)
                        w[i] = std::sin ((d[i] + shift) * gain);
                }
                break;
            }
            case 3: // Spectral Resonator: a leaky accumulator under the dry waveform
            {
                // Stays below 1 for amounts in 0..1 (0.85 to about 0.9995), so the accumulator
                // decays instead of growing without limit.
                const float feedback = 0.85f + amount * 0.14949995f;
                const float mix = satellite (2, 1.0f);
                float state = 0.0f;
                for (int i = 0; i < n; ++i)
                {
                    // Output is taken before the input is added, one sample late. At amount 0 and
                    // mix 1, an input of 1, 0, 0, 0 shows as 0, 1, 0.85, 0.7225.
                    const float out = state;
                    state = state * feedback + d[i];
                    w[i] = d[i] * (1.0f - mix) + out * mix;
                }
                break;
            }
            case 4: // Velmira Recomb: its frames are 2048 long, other lengths show the dry waveform
            {
                if (n != 2048)
                    break;
                ORLUNE::Generators::VelmiraSpectralRecombinator::processMutation (
                    dry, recipeFrame, satellite (0, 0.5f), satellite (1, 0.3f), satellite (2, 0.5f), 0.0f, amount,
                    0.5f, (juce::uint32)settings.seed);
                // The result is used only when it has the expected length; otherwise wet keeps the
                // dry copy.
                if (recipeFrame.getNumChannels() > 0 && recipeFrame.getNumSamples() == 2048)
                    wet.copyFrom (0, 0, recipeFrame, 0, 0, 2048);
                break;
            }
            case 5:
            case 6:
            case 7:
                renderRecipe (settings.itemIndex, amount, settings, n);
                break;
            default:
                break;
        }
    }

    // The threshold keeps a silent picture from being divided by a peak near zero. A peak of 0.49
    // is scaled by 2.
    const float peak = wet.getMagnitude (0, 0, n);
    if (peak > 1.0e-6f)
        wet.applyGain (0.98f / peak);

    result.setSize (1, n, false, false, true);
    result.copyFrom (0, 0, wet, 0, 0, n);
    return true;
}

// Reached for items 5, 6 and 7 only, so the last branch stands for 7. The generator lives for this
// one call, and no generator state carries over between renders.
void PrismAuditionPreview::renderRecipe (int itemIndex, float amount, const Settings& settings, int n)
{
    using namespace ORLUNE::Generators;
    const auto satellite = [&settings] (int k, float fallback) { return settings.satellites[(size_t)k].value_or (fallback); };
    std::unique_ptr<IGenerator> recipe;
    if (itemIndex == 5)
    {
        recipe = std::make_unique<ChaosCore>();
        recipe->setParameter (4, satellite (0, 0.5f));
        // The satellites are scaled here into the value each parameter takes. The fallback is
        // given after scaling: 0.13 is what a satellite of 0.2 would produce.
        recipe->setParameter (1, settings.satellites[1] ? 0.05f + 0.4f * *settings.satellites[1] : 0.13f);
        recipe->setParameter (2, settings.satellites[2] ? *settings.satellites[2] + 0.2f : 0.7f);
        recipe->setParameter (6, amount);
    }
    else if (itemIndex == 6)
    {
        recipe = std::make_unique<SpectralLatticeResonator>();
        recipe->setParameter (2, settings.satellites[0] ? 2.0f + 14.0f * *settings.satellites[0] : 9.0f);
        recipe->setParameter (4, settings.satellites[1] ? 4.0f * *settings.satellites[1] - 2.0f : 0.0f);
        recipe->setParameter (3, settings.satellites[2] ? 1.0f + 2.0f * *settings.satellites[2] : 2.0f);
        recipe->setParameter (7, 0.5f * amount);
    }
    else
    {
        recipe = std::make_unique<HarmonicManifoldEngine>();
        // One satellite moves several parameters together. At the default s1 = 0.5, parameter 1
        // gets 44 and parameter 7 gets 0.375; parameter 9 falls from 2.2 to 0.75 as s3 rises.
        const float s1 = satellite (0, 0.5f), s2 = satellite (1, 0.5f), s3 = satellite (2, 0.5f);
        recipe->setParameter (1, 16.0f + 56.0f * s1);
        recipe->setParameter (7, 0.75f * s1);
        recipe->setParameter (8, 0.15f + 0.85f * amount);
        recipe->setParameter (4, 0.28f * s2);
        recipe->setParameter (5, 0.4f * s2 - 0.1f);
        recipe->setParameter (6, 0.7f + 1.1f * s2);
        recipe->setParameter (10, s3);
        recipe->setParameter (9, 2.2f - 1.45f * s3);
    }

    // Some recipes resize the buffer: the frame fills what it returned, zeros beyond.
    recipeFrame.setSize (1, n, false, true, true);
    recipe->generateFrame (0.5f, recipeFrame);
    wet.clear();
    const int got = recipeFrame.getNumChannels() > 0 ? juce::jmin (n, recipeFrame.getNumSamples()) : 0;
    if (got > 0)
        wet.copyFrom (0, 0, recipeFrame, 0, 0, got);
}
