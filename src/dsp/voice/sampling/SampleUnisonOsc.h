#pragma once

#include "dsp/voice/PlaybackParams.h"
#include "dsp/voice/UnisonLayoutEngine.h"
#include "dsp/voice/sampling/SampleOscillator.h"

#include <array>
#include <random>

namespace ORLUNE::Sampling
{
// The "Sample" engine of an oscillator slot: up to 16 playheads laid out by the unison layout,
// each pitched by its layout ratio and panned by its layout gains, under a gain smoothed over
// 5 ms. The layout is the fixed form with the engine's own generator.
//
// Audio thread only; the voice writes the settings between samples.
class SampleUnisonOsc
{
public:
    static constexpr int kMaxVoices = UnisonLayoutEngine::kMaxVoices;

    bool looped = false; // playhead 0 wrapped during the last process call

    SampleUnisonOsc();

    // The unison shape of the slot; the layout is redrawn only when a value changes.
    void setShape (float detune, float spread, float blend, float phaseRandom, float drift, int mode) noexcept;
    void setVoiceCount (int count) noexcept;
    // The render rate: the gain smoothing follows it.
    void setSampleRate (double sampleRate) noexcept;

    // Starts a note on the active playheads (the others stop): markers resolve on the first
    // sample. The flag has no effect here.
    void noteOnPendingWithAssetInternal (const SampleAsset* asset, unsigned int seed, int midiNote, bool);
    // Stops every playhead and drops the asset.
    void clearAll() noexcept;
    // Sync: every playing playhead jumps back to its start point.
    void restartPlayheads() noexcept;

    // One stereo sample of all playheads; the offsets are modulation of the start, the gain,
    // the cross-fade time in ms and the random start.
    void process (float frequency, const PlaybackParams& params, float startOffset, float gainOffset,
                  float crossfadeOffsetMs, float startRandomOffset, float& outL, float& outR, double sampleRate) noexcept;

    // A playhead of the note is still to resolve or still playing.
    bool isPlaying() const noexcept;

    const SampleOscillator& getPlayhead (int v) const noexcept { return playheads[(size_t)v]; }
    const UnisonCoreParams& getCore() const noexcept { return core; }
    const UnisonVoiceDSPState& getLayout (int v) const noexcept { return layout[(size_t)v]; }
    int getLayoutCount() const noexcept { return count; }
    float getSmoothedGain() const noexcept { return gainSmoothed; }

private:
    int activeVoices() const noexcept { return std::clamp (core.voiceCount, 1, kMaxVoices); }
    void updateLayout() noexcept;

    std::array<SampleOscillator, kMaxVoices> playheads{};
    UnisonCoreParams core;
    UnisonLayoutEngine::Layout layout{};
    int count = 1;
    std::mt19937 generator{5489u};
    std::mt19937 seededGenerator{5489u}; // the state of the note's reseed: a recompute draws the same
    bool layoutDirty = true;
    double cachedSampleRate = 44100.0;
    float gainSmoothed = 1.0f;
    float gainCoefficient = 0.0045f;
};
} // namespace ORLUNE::Sampling
