#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <complex>
#include <cstdint>
#include <vector>

// The spectral modal forge: resynthesises a wavetable as a bank of decaying modes read off
// the spectrum of its first frame. The mutation engine's "Spectral Resonator" mode runs the
// whole operation; the Velmira recombinator uses the building blocks in Orlune::detail on a
// spectrum of its own. Offline code on the caller's thread: pure functions of their
// arguments (the random generator belongs to the caller), so several threads may run them
// with separate arguments.
namespace Orlune
{
// One mode of the resynthesis.
struct ModalPeak
{
    int32_t bin = 0;        // FFT bin: the harmonic number within one frame
    float amplitude = 0.0f; // linear; 0 silences the peak
    float width = 1.5f;     // half-width of the peak's spread, in bins
    float phase = 0.0f;     // radians
    float decay = 0.999f;   // amplitude factor per frame step
};

struct SpectralModalForgeConfig
{
    int32_t frameCount = 1;
    int32_t frameSize = 2048; // samples per frame, a power of two; the transforms take this length
    int32_t fftOrder = 11;    // kept with the configuration; frameSize decides the transform
    int32_t maxPeaks = 48;
    int32_t mergeRadius = 3;   // candidate bins within this distance merge into one peak
    float outputPeak = 0.988f; // peak magnitude of the finished table
    float dcBlockCoeff = 0.995f;
    bool enabled = true;         // not consulted by the forge
    int32_t keepFrameLevels = 1; // 0: apply normalises each rendered frame to unit RMS
};

namespace SpectralModalForge
{
// Replaces the first frameCount frames of a flat table (frames of frameSize samples laid
// end to end; fewer when the table is shorter) by modes resynthesised from its first frame:
// the first frame of the table is the most decayed, the last carries the attack. The table
// then peaks at outputPeak. `decay` (0 .. 1) sets how slowly the modes fade. Draws the
// harmonic archetype and the phases from `random`. A table shorter than one frame or a
// frameSize that is not a power of two from 2 to 65536 is left alone. When `abort` is given
// and becomes true, stops before the next frame (the table is then partly rendered).
void apply (std::vector<float>& table, float decay, juce::Random& random, const SpectralModalForgeConfig& config,
            const std::atomic<bool>* abort = nullptr);
} // namespace SpectralModalForge

namespace detail
{
// Strict local maxima of magnitudes[2 .. count - 3] (none when count < 5), largest first
// (equal magnitudes keep ascending bin order), at most maxCandidates of them.
void findCandidatePeaks (const float* magnitudes, int count, int maxCandidates, juce::Array<int>& candidates);

// Merges the sorted candidates into at most maxPeaks peaks: the first unmerged candidate is
// a centre that takes every later candidate within `radius` bins (merged ones included); the
// peak sits at their magnitude-weighted mean bin (halves to even) with the largest magnitude.
void buildModalPeaksFromCandidates (const float* magnitudes, const juce::Array<int>& candidates, int radius,
                                    int maxPeaks, std::vector<ModalPeak>& peaks);

// Sorts the peaks by bin and reshapes them by an archetype: 0 stretched, 1 sparse and nudged,
// 2 thinned, 3 low cut, 4 or more unchanged; a negative archetype draws one of 0 .. 4. Then
// every sounding peak draws a new phase.
void applyHarmonicArchetype (std::vector<ModalPeak>& peaks, juce::Random& random, int frameSize, int archetype);

// Renders the peaks at frame step t (0 = attack) into frame[0 .. frameSize - 1]: spectrum
// lines with a Gaussian spread, a forward transform divided by frameSize, an edge taper and
// a DC blocker. `spectrum` is scratch of at least frameSize entries. Writes nothing when the
// frame size is not a power of two of 2 or more or a buffer is too short.
void renderFrameFromPeaks (const std::vector<ModalPeak>& peaks, int t, const SpectralModalForgeConfig& config,
                           std::vector<std::complex<float>>& spectrum, std::vector<float>& frame);
} // namespace detail
} // namespace Orlune
