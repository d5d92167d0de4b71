#pragma once

#include "dsp/generators/OrluneForgePreset.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>

namespace ORLUNE::DSP
{
// Bakes a Dedav design into a 256-frame table: frame i renders the four corner recipes at
// Z position lo + i / 255 x (hi - lo) (the design's Z range limited to 0..1 and put in
// order), cleans each corner frame, blends them bilinearly by the puck and finishes the blend
// by the design's finish mode, with an auto-gain smoothed from frame to frame.
//
// Offline: allocates freely. Any thread; each call builds its own recipes.
struct ForgeTableRenderer
{
    static constexpr int kNumFrames = 256;
    static constexpr int kFrameSize = 2048;

    // Renders into channel 0 of `output`, which is made 1 x 256 x 2048 samples when it is not
    // that already. `keepGoing`, when given, is asked before every frame: false stops the
    // render there and the result is false (the output is then incomplete). With
    // `cleanCornerFrames` false the corner frames are blended as their recipes render them.
    static bool render (const OrluneForgePreset& design, juce::AudioBuffer<float>& output, bool cleanCornerFrames,
                        const std::function<bool()>& keepGoing = {});

    // The Z position of a frame 0..255 of the design.
    static float framePosition (const OrluneForgePreset& design, int frame) noexcept;

    // out = (a (1 - x) + b x) (1 - y) + (c (1 - x) + d x) y for n samples, on whole vectors
    // where it can; equal, bit for bit, to that expression evaluated sample by sample. The
    // corner buffers must not overlap `out`; c is used as scratch and overwritten.
    static void blendCorners (const float* a, const float* b, float* c, const float* d, float* out, int n, float x,
                              float y) noexcept;
};
} // namespace ORLUNE::DSP
