#pragma once

#include "dsp/generators/WavetableSet.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

// Turns a wavetable into a mutated copy of the same number of frames: one of eight modes
// reshapes the frames and an amount mixes the result back with the source. The engine keeps
// no state: every random choice comes from the caller's generator, in an order that is part
// of the contract, so a stored seed rebuilds the same table bit for bit.
//
// Offline: allocates freely. Any thread; the generator must not be shared with another thread
// during a call. Several calls may run at once on different threads.
class MutatorEngine
{
public:
    // Stored as the oscillator's mutate-mode parameter (labels in this order).
    enum class MutatorMode : int32_t
    {
        SpectralFM = 0,        // "Spectral FM"
        HCM = 1,               // "HCM"
        Wavefold = 2,          // "Wavefold"
        SpectralResonator = 3, // "Spectral Resonator"
        VelmiraRecomb = 4,     // "Velmira Recomb"
        ChaosCore = 5,         // "Chaos Core"
        SpectralLattice = 6,   // "Spectral Lattice"
        HarmonicManifold = 7   // "Harmonic Manifold"
    };

    // The mutated copy of `source`, named its name + " (M)", peaking at 1 or below. amount is
    // clamped to 0 .. 1 (up to 0.001 returns an unchanged copy and draws nothing); density,
    // decay and gain are the 0 .. 1 forge controls. A mode outside 0 .. 7 returns a cleaned
    // copy. Null for a source without frames or with a frame shorter than 2048 samples, and
    // when `abort` is given and becomes true (it is tested between frames).
    static std::shared_ptr<WavetableSet> generate (const WavetableSet& source, MutatorMode mode, float amount,
                                                   juce::Random& random, float density, float decay, float gain,
                                                   const std::atomic<bool>* abort = nullptr);

    // The in-place modes on frames of 2048 samples laid end to end. Each does nothing and
    // draws nothing for an amount below 0.001 (or NaN) or a table shorter than one frame.
    // `abort` stops them before the next frame.

    // Folds every sample through a sine; the drive peaks in the middle frames.
    static void applyWavefold (std::vector<float>& frames, float amount, juce::Random& random,
                               const std::atomic<bool>* abort = nullptr);
    // Reads each frame at positions bent by a self-modulating sine whose ratio glides from
    // the first frame to the last.
    static void applySpectralFM (std::vector<float>& frames, float amount, juce::Random& random,
                                 const std::atomic<bool>* abort = nullptr);
    // Harmonic comb: a Gaussian notch (or everything but a Gaussian band raised) around a
    // centre harmonic that wanders from frame to frame, then tanh.
    static void applyHCM (std::vector<float>& frames, float amount, juce::Random& random,
                          const std::atomic<bool>* abort = nullptr);
};
