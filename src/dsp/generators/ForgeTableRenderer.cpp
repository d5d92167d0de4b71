/*
 * Turns a four-corner design into one table by the same chain for every frame: position, corner
 * renders, optional clean-up, blend, silencing of non-finite samples, finishing, copy. The recipes
 * and frame buffers are built once before the loop and reused. Frames must run in ascending order,
 * because the auto-gain state is carried from each one to the next. A stop request takes effect
 * between two frames.
 */
#include "dsp/generators/ForgeTableRenderer.h"

#include "dsp/generators/ForgePostProcessor.h"
#include "dsp/generators/RecipeNameTable.h"

#include <array>
#include <cmath>
#include <memory>

namespace ORLUNE::DSP
{
namespace
{
using FVO = juce::FloatVectorOperations;

// The clean-up each corner frame gets before the blend.
ForgePostConfig cornerCleanUp()
{
    ForgePostConfig config;
    config.quality = 1;
    config.removeDC = true;
    config.normalizeRMS = true;
    config.softClip = true;
    config.targetRMS = 0.18f;
    config.softClipThreshold = 0.98f;
    return config;
}

// A puck far outside the square can overflow the blend; such samples are silenced rather
// than carried into the table.
void silenceNonFinite (float* frame, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite (frame[i]))
            frame[i] = 0.0f;
}
} // namespace

float ForgeTableRenderer::framePosition (const OrluneForgePreset& design, int frame) noexcept
{
    // NaN compares false with both limits and would pass jlimit unchanged, so it is caught first.
    const auto limit = [] (float z) { return std::isnan (z) ? 0.0f : juce::jlimit (0.0f, 1.0f, z); };
    const float a = limit (design.zStart);
    const float b = limit (design.zEnd);
    // A reversed range is swept upwards too: zStart 0.8 and zEnd 0.2 give lo 0.2 and span 0.6, so
    // frame 0 sits at 0.2 and frame 255 at 0.8.
    const float lo = std::min (a, b);
    const float span = std::max (a, b) - lo;
    return (float)frame / (float)(kNumFrames - 1) * span + lo;
}

void ForgeTableRenderer::blendCorners (const float* a, const float* b, float* c, const float* d, float* out, int n,
                                       float x, float y) noexcept
{
    // The same products and sums, in the same order, as the expression, one step over all
    // samples at a time.
    FVO::multiply (out, a, 1.0f - x, n);
    FVO::addWithMultiply (out, b, x, n);
    FVO::multiply (out, 1.0f - y, n);
    // Reusing c for the mix of c and d spares a scratch buffer. With x 0.25 and y 0.5, the weights
    // of a, b, c and d come to 0.375, 0.125, 0.375 and 0.125.
    FVO::multiply (c, 1.0f - x, n);
    FVO::addWithMultiply (c, d, x, n);
    FVO::addWithMultiply (out, c, y, n);
}

bool ForgeTableRenderer::render (const OrluneForgePreset& design, juce::AudioBuffer<float>& output,
                                 bool cleanCornerFrames, const std::function<bool()>& keepGoing)
{
    constexpr int tableSize = kNumFrames * kFrameSize;
    // The resize does not clear, so after an early stop the frames not yet reached hold no
    // meaningful samples.
    if (output.getNumChannels() != 1 || output.getNumSamples() != tableSize)
        output.setSize (1, tableSize, false, false, true);

    std::array<std::unique_ptr<Generators::IGenerator>, 4> corners;
    for (size_t k = 0; k < corners.size(); ++k)
    {
        corners[k] = Generators::createGeneratorByName_ThreadSafe (design.corners[k].recipe);
        corners[k]->setParametersFromSnapshots (design.corners[k].tweaks);
    }

    std::array<juce::AudioBuffer<float>, 4> cornerFrames;
    for (auto& frame : cornerFrames)
        frame.setSize (1, kFrameSize);
    juce::AudioBuffer<float> blend (1, kFrameSize);

    const auto cleanUp = cornerCleanUp();
    const auto finish = ForgeFinalFinishConfig::forFinishMode ((int)design.finishMode);
    float smoothedGain = ForgePostProcessor::kFirstFrameGainState;

    for (int i = 0; i < kNumFrames; ++i)
    {
        if (keepGoing && !keepGoing())
            return false;

        const float position = framePosition (design, i);
        for (size_t k = 0; k < corners.size(); ++k)
        {
            auto& frame = cornerFrames[k];
            corners[k]->generateFrame (position, frame);
            // A recipe may reshape its buffer; the blend reads exactly one frame.
            if (frame.getNumChannels() < 1 || frame.getNumSamples() != kFrameSize)
                frame.setSize (1, kFrameSize, true, true, true);
            if (cleanCornerFrames)
                ForgePostProcessor::processFrame (frame.getWritePointer (0), kFrameSize, cleanUp);
        }

        auto* out = blend.getWritePointer (0);
        // Corner 2 is passed writable because the blend overwrites it; the next pass renders it
        // anew.
        blendCorners (cornerFrames[0].getReadPointer (0), cornerFrames[1].getReadPointer (0),
                      cornerFrames[2].getWritePointer (0), cornerFrames[3].getReadPointer (0), out, kFrameSize,
                      design.xyPadX, design.xyPadY);
        // Must precede the finishing, whose mean and RMS a single non-finite sample would spoil.
        silenceNonFinite (out, kFrameSize);
        ForgePostProcessor::processFinalBlendedFrame (out, kFrameSize, finish, &smoothedGain);
        output.copyFrom (0, i * kFrameSize, blend, 0, 0, kFrameSize);
    }
    return true;
}
} // namespace ORLUNE::DSP
