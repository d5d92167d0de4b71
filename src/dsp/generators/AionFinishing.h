#pragma once

#include "dsp/generators/AionModel.h"

// The last AION rebuild stage: the 64 spectra become frames, which are then finished in a fixed
// order (render with crest-driven phase correction, alignment, level normalisation, safety
// stage, level-jump limiting). The inverse FFT and its work vector belong to the calling thread;
// after a thread's first rebuild nothing here allocates.
namespace ORLUNE::Generators::Aion
{
// The constants the finishing chain derives from the parameters.
struct FinishingLimits
{
    float crestTarget;      // peak-to-RMS goal, 4.3 .. 7.8
    float ceiling;          // the safety stage's soft-clip ceiling Q
    int lagLimit;           // alignment search range, 4 .. 96 samples
    float blendScale;       // how far a poorly correlated frame leans on its predecessor
    float correlationFloor; // below it (and above Z Coherence 0.65) a frame is blended
};

FinishingLimits finishingLimits (const Setting& setting) noexcept;

// The plain harmonic frame that stands in for a silent or broken one.
struct FallbackShape
{
    int harmonics;
    float exponent;
    float amplitude;
};

FallbackShape fallbackShape (const Setting& setting, int frame) noexcept;

// One cycle of a frame's magnitudes and phases (bins 1 .. 1023) by inverse FFT, unnormalised.
void renderFrameIFFT (const Workspace& workspace, int frame, float* out) noexcept;

// The fallback frame k: DC-free, peak 0.7.
void renderFallbackFrame (const Setting& setting, float* out, int frame) noexcept;

// Renders and finishes all 64 frames into workspace.frames.
void renderAndFinishFrames (const Setting& setting, Workspace& workspace) noexcept;

// The stages of renderAndFinishFrames, in their order, for measurements.
void renderWithCrestCorrection (const Setting& setting, Workspace& workspace) noexcept;
void alignFrames (const Setting& setting, Workspace& workspace) noexcept;
void normaliseLevels (const Setting& setting, Workspace& workspace) noexcept;
void applySafetyStage (const Setting& setting, Workspace& workspace) noexcept;
void limitLevelJumps (const Setting& setting, Workspace& workspace) noexcept;
} // namespace ORLUNE::Generators::Aion
