/*
 * Processes frames in place at two points: processFrame conditions a single frame, and
 * processFinalBlendedFrame finishes the blend. Both can subtract the mean before they measure RMS,
 * since an offset would count as level. The first then normalises and soft-clips; the second
 * applies a limited, optionally smoothed gain and ends with a peak ceiling. The only state that
 * outlives a call is the smoothed gain, which the caller holds through gainState.
 */
#include "dsp/generators/ForgePostProcessor.h"

#include <algorithm>
#include <cmath>

namespace ORLUNE::DSP
{
namespace
{
constexpr float kTinyRms = 1.1920929e-7f;
constexpr double kDcThreshold = 1.0e-6;
constexpr double kLayerSilence = 0.001;
constexpr float kMaxLayerGain = 8.0f;

void removeMean (float* frame, int length)
{
    double sum = 0.0;
    for (int i = 0; i < length; ++i)
        sum += frame[i];
    const double mean = sum * (1.0 / length);
    if (std::abs (mean) >= kDcThreshold)
        for (int i = 0; i < length; ++i)
            frame[i] = (float)((double)frame[i] - mean);
}

double rmsOf (const float* frame, int length)
{
    double sumOfSquares = 0.0;
    for (int i = 0; i < length; ++i)
        sumOfSquares += (double)frame[i] * frame[i];
    return std::sqrt (sumOfSquares / length);
}

void scale (float* frame, int length, float gain)
{
    for (int i = 0; i < length; ++i)
        frame[i] *= gain;
}
} // namespace

// Modes other than 0 and 1 get the config's defaults. Mode 0 switches off DC removal and auto gain
// but leaves peakCeiling alone, so the final peak limit can still act.
ForgeFinalFinishConfig ForgeFinalFinishConfig::forFinishMode (int mode)
{
    ForgeFinalFinishConfig config; // "standard"
    if (mode == 0)
    {
        config.removeDC = false;
        config.autoGain = false;
        config.minGain = 1.0f;
        config.maxGain = 1.0f;
    }
    else if (mode == 1)
    {
        config.targetRMS = 0.18f;
        config.minGain = 0.6f;
        config.maxGain = 1.6f;
    }
    return config;
}

void ForgePostProcessor::processFrame (float* frame, int length, const ForgePostConfig& config)
{
    if (frame == nullptr || length <= 0 || config.quality == 0)
        return;

    if (config.removeDC)
        removeMean (frame, length);

    if (config.normalizeRMS && config.targetRMS > 0.0f)
    {
        const double rms = rmsOf (frame, length);
        if (rms >= kLayerSilence)
            scale (frame, length, std::clamp ((float)(config.targetRMS / rms), 0.0f, kMaxLayerGain));
    }

    const float t = config.softClipThreshold;
    if (config.softClip && t > 0.0f && t < 1.0f)
    {
        for (int i = 0; i < length; ++i)
        {
            const float magnitude = std::abs (frame[i]);
            // The curve leaves the straight part at t with slope 1 and approaches 1: with t = 0.8
            // a sample of -1.0 becomes -(0.8 + 0.2 x tanh 1), about -0.952.
            if (magnitude > t)
                frame[i] = std::copysign (t + (1.0f - t) * std::tanh ((magnitude - t) / (1.0f - t)), frame[i]);
        }
    }
}

void ForgePostProcessor::processFinalBlendedFrame (float* frame, int length, const ForgeFinalFinishConfig& config,
                                                   float* gainState)
{
    if (frame == nullptr || length <= 0)
        return;

    if (config.removeDC)
        removeMean (frame, length);

    float gain = 1.0f;
    if (config.autoGain && config.targetRMS > 0.0f)
    {
        const double rms = rmsOf (frame, length);
        // Quieter frames keep a gain of 1, so near-silence is not boosted. std::clamp needs its
        // limits in order, hence the min and max around them.
        if (rms >= config.minRMS)
            gain = std::clamp (config.targetRMS / std::max ((float)rms, kTinyRms),
                               std::min (config.minGain, config.maxGain), std::max (config.minGain, config.maxGain));
    }

    if (gainState != nullptr)
    {
        // A negative state means unset and takes the first gain without a ramp. Later, a state of
        // 1.0, a gain of 1.6 and smoothing 0.25 give 1.15.
        if (*gainState < 0.0f)
            *gainState = gain;
        *gainState = *gainState + (gain - *gainState) * std::clamp (config.gainSmoothing, 0.0f, 1.0f);
        gain = *gainState;
    }

    if (std::abs (gain - 1.0f) > 1.0e-6f)
        scale (frame, length, gain);

    // Measured after the gain. The ceiling's scaling is not written to gainState, so one loud
    // frame does not lower the gain of later ones.
    float peak = 0.0f;
    for (int i = 0; i < length; ++i)
        peak = std::max (peak, std::abs (frame[i]));
    if (config.peakCeiling > 0.0f && peak > kTinyRms && peak > config.peakCeiling)
        scale (frame, length, config.peakCeiling / peak);
}
} // namespace ORLUNE::DSP
