#pragma once

namespace ORLUNE::DSP
{
// Clean-up of one recipe layer of a Dedav frame.
struct ForgePostConfig
{
    int quality = 1; // 0 leaves the frame unchanged
    bool removeDC = true;
    bool normalizeRMS = true;
    bool softClip = true;
    float targetRMS = 0.18f;
    float softClipThreshold = 0.98f; // the clip acts only for 0 < threshold < 1
};

// Finishing of a blended Dedav frame.
struct ForgeFinalFinishConfig
{
    bool removeDC = true;
    bool autoGain = true;
    float targetRMS = 0.22f;
    float minGain = 0.35f;       // the smaller of the two limits is the floor
    float maxGain = 2.5f;        // the larger of the two limits is the ceiling
    float gainSmoothing = 0.15f; // share of the way to the new gain taken per frame
    float peakCeiling = 0.98f;   // 0 or less: no ceiling
    float minRMS = 0.001f;       // quieter frames get no new auto-gain

    // The settings of a Dedav finish mode: 0 "raw", 1 "gentle", 2 "standard"; any other
    // value reads as "standard".
    static ForgeFinalFinishConfig forFinishMode (int mode);
};

// Stateless, in-place frame processing; any thread. The only state, the smoothed
// auto-gain of processFinalBlendedFrame, belongs to the caller.
struct ForgePostProcessor
{
    // Removes DC, normalises the RMS (gain at most 8) and soft-clips above the threshold.
    // A null frame is ignored.
    static void processFrame (float* frame, int length, const ForgePostConfig& config);

    // A gain state before its first frame: that frame takes its own gain, and the smoothing
    // starts from there. A table whose state started at 1 instead began up to 7.5 dB louder
    // than the level its later frames settle at.
    static constexpr float kFirstFrameGainState = -1.0f;

    // Removes DC, applies an RMS auto-gain smoothed through *gainState (kFirstFrameGainState
    // for the first frame of a table; may be null) and scales the frame under the peak
    // ceiling. A null frame or a length of 0 or less is ignored.
    static void processFinalBlendedFrame (float* frame, int length, const ForgeFinalFinishConfig& config,
                                          float* gainState);
};
} // namespace ORLUNE::DSP
