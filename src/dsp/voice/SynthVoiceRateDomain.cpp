/*
 * Sets the voice up for a host rate and block size and keeps two rate domains apart. Envelopes,
 * glide and the listed smoothers step at the host rate, which syncControlRate applies; the Delta
 * modulator and the sample players run at the render rate, which syncVoiceRateDomain applies.
 * prepare stores the host rate first because both helpers read it. The smoother lists let one loop
 * retime a whole group, and updateMsegHostSync hands the transport position to the MSEGs.
 */
#include "dsp/voice/SynthVoice.h"

#include <algorithm>
#include <cmath>

void SynthVoice::prepare (double sampleRate, int blockSize, int numChannels)
{
    hostSampleRate = sampleRate;
    renderSampleRate = sampleRate;
    const int maxBlockSize = std::max (blockSize, 1);
    numOutputChannels = std::max (numChannels, 1);
    oversamplingIndex = 0;
    oversamplingFactor = 1;
    amplitudePrimed = false;

    downsamplers[0].prepare (numOutputChannels, 1, maxBlockSize);
    downsamplers[1].prepare (numOutputChannels, 2, maxBlockSize);

    voiceBuffer.setSize (numOutputChannels, maxBlockSize);
    voiceBuffer.clear();
    chunkStates.clear();
    // Rounds up, so a partly filled last chunk has room too.
    chunkStates.reserve ((size_t)((maxBlockSize + kChunkSize - 1) / kChunkSize));

    smoothedPan.setRampLength ((int)std::floor (0.03 * sampleRate));
    smoothedPan.jumpToTarget();
    for (auto* filterSmoother : filterSmoothers())
    {
        filterSmoother->setRampLength ((int)std::floor (0.005 * sampleRate));
        filterSmoother->jumpToTarget();
    }

    dualFilter.prepare ({sampleRate, (juce::uint32)maxBlockSize, (juce::uint32)numOutputChannels});
    dualFilter.reset();

    syncControlRate();
    syncVoiceRateDomain (sampleRate);
    granular1.prepare (sampleRate);
    granular2.prepare (sampleRate);
    lastOscBOutput = 0.0f;
    refreshMsegShapes();
}

// An array given fewer initialisers than its size is filled up with null pointers, which the loops
// over it would dereference, so size and list must change together.
std::array<LinearSmoother*, 7> SynthVoice::filterSmoothers() noexcept
{
    return {&smoothedFilter1Cutoff,    &smoothedFilter1Resonance, &smoothedFilter1Drive, &smoothedFilter2Cutoff,
            &smoothedFilter2Resonance, &smoothedFilter2Drive,     &smoothedFilterBalance};
}

std::array<LinearSmoother*, 35> SynthVoice::fiveMsSmoothers() noexcept
{
    auto& a = slots[0];
    auto& b = slots[1];
    return {&a.pitchOffset,
            &a.fine,
            &a.wtPosition,
            &a.pulseWidth,
            &a.level,
            &a.unisonDetune,
            &a.unisonSpread,
            &a.unisonBlend,
            &a.unisonPhaseRand,
            &a.unisonDrift,
            &a.sampleGain,
            &b.pitchOffset,
            &b.fine,
            &b.wtPosition,
            &b.pulseWidth,
            &b.level,
            &b.unisonDetune,
            &b.unisonSpread,
            &b.unisonBlend,
            &b.unisonPhaseRand,
            &b.unisonDrift,
            &b.sampleGain,
            &smoothedMix,
            &smoothedSubLevel,
            &smoothedNoiseLevel,
            &smoothedNoiseColor,
            &smoothedDeltaRatio,
            &smoothedDeltaFeedback,
            &smoothedDeltaLevel,
            &smoothedDeltaAmount,
            &smoothedSyncAmount,
            &smoothedFmAtoB,
            &smoothedFmBtoA,
            &smoothedFmDtoA,
            &smoothedFmDtoB};
}

void SynthVoice::syncControlRate() noexcept
{
    const double rate = hostSampleRate > 0.0 ? hostSampleRate : 44100.0;

    // The seconds a running glide still has to go, kept across the change.
    const float glideDistance = std::abs (glidePitch.getTargetValue() - glidePitch.getCurrentValue());
    const bool gliding = glidePitch.isRamping() && glideRate > 0.0f;
    // Worked out before glideRate is cleared below. A distance of 6 semitones at 12 per second
    // leaves 0.5 s, which becomes 24000 steps at 48 kHz.
    const double remainingSeconds = gliding ? (double)glideDistance / glideRate : 0.0;

    // A held note carries on: the DAHDSRs keep stage and level, the MSEGs their position.
    for (auto& envelope : dahdrs)
        envelope.changeSampleRate (rate);
    for (auto& envelope : msegs)
        envelope.setSampleRate (rate);

    glideRate = 0.0f;
    if (gliding && remainingSeconds > 0.0 && glideDistance > 1.0e-6f)
    {
        const auto steps = (int)std::floor (remainingSeconds * rate);
        // A remainder shorter than one step cannot ramp, so the glide lands on its target instead.
        if (steps >= 1 &&
            !LinearSmoother::approximatelyEqual (glidePitch.getCurrentValue(), glidePitch.getTargetValue()))
        {
            glidePitch.startRamp (glidePitch.getCurrentValue(), glidePitch.getTargetValue(), steps);
            glideRate = (float)(glideDistance / ((double)steps / rate));
        }
        else
        {
            glidePitch.jumpToTarget();
        }
    }

    // At 44.1 kHz this is 220.5, cut to 220 steps. Jumping to the target ends any of these ramps
    // still running.
    const auto rampLength = (int)std::floor (rate * 0.005);
    for (auto* smoother : fiveMsSmoothers())
    {
        smoother->setRampLength (rampLength);
        smoother->jumpToTarget();
    }
}

void SynthVoice::syncVoiceRateDomain (double newRenderRate) noexcept
{
    double rate = newRenderRate;
    // The negated comparison makes NaN fall back as well as zero and negative rates.
    if (!(rate > 0.0))
        rate = hostSampleRate > 0.0 ? hostSampleRate : 44100.0;

    renderSampleRate = rate;
    delta.setRate (rate);
    sampleOsc1.setSampleRate (rate);
    sampleOsc2.setSampleRate (rate);
}

void SynthVoice::updateMsegHostSync (const juce::AudioPlayHead::CurrentPositionInfo& info) noexcept
{
    double beats = info.ppqPosition;
    // A playing host that reports no positive beat position gets one worked out from its sample
    // clock: 96000 samples at 48 kHz and 120 bpm give 4 beats.
    if (info.isPlaying && info.ppqPosition <= 0.0 && info.bpm > 0.0 && hostSampleRate > 0.0)
        beats = (double)info.timeInSamples / hostSampleRate * info.bpm / 60.0;

    for (auto& mseg : msegs)
        mseg.syncToHost (info.bpm, beats, info.isPlaying);
}
