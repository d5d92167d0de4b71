#pragma once

#include "dsp/voice/UnisonCoreParams.h"
#include "dsp/voice/UnisonVoiceDSPState.h"

#include <array>
#include <random>
#include <vector>

// Lays out up to 16 unison voices in one of seven modes (Classic, Hyper, Diffused, Binaural,
// Chaos, Shadow, Fifth): detune positions, pans, levels (normalised to constant power), start
// phases and intervals. Random draws (Chaos jitter, start phases) come from an MT19937 in a
// fixed order, so the same generator state and parameters give the same layout.
//
// Audio thread only (or whichever single thread owns the engine).
class UnisonLayoutEngine
{
public:
    static constexpr int kMaxVoices = 16;
    using Layout = std::array<UnisonVoiceDSPState, kMaxVoices>;

    // Seeds the generator from a clock.
    UnisonLayoutEngine();

    // Writes count = clamp(voiceCount, 1, 16) and the first count records; records beyond are
    // left alone. Draws from the given generator only in Chaos mode or with phase
    // randomisation, and never for a single voice.
    static void computeLayoutFixed (const UnisonCoreParams& params, Layout& layout, int& count,
                                    std::mt19937& generator) noexcept;

    // The fixed form of computeLayoutFromSeed for engines that keep their own generator: a
    // layout that draws starts again from `seeded`, the generator's state at the note's reseed.
    static void computeLayoutFixedFromSeed (const UnisonCoreParams& params, Layout& layout, int& count,
                                            std::mt19937& generator, const std::mt19937& seeded) noexcept;

    // Whether a layout of these settings draws random numbers (Chaos jitter or start phases).
    static bool layoutDraws (const UnisonCoreParams& params) noexcept;

    // Lays out with the engine's own generator and resizes the vector to exactly count records.
    // Allocates only when the vector's capacity is below count.
    void computeLayout (const UnisonCoreParams& params, std::vector<UnisonVoiceDSPState>& layout);

    // As computeLayout, but a layout that draws starts again from the generator state of the
    // last reseed (or of construction): the same settings give the same layout however often
    // it is recomputed, and new settings move the voices without new random jitter.
    void computeLayoutFromSeed (const UnisonCoreParams& params, std::vector<UnisonVoiceDSPState>& layout);

    // Reseeds the generator and remembers that state for computeLayoutFromSeed.
    void reseed (uint32_t seed) noexcept
    {
        generator.seed (seed);
        seeded = generator;
    }

private:
    std::mt19937 generator{5489u};
    std::mt19937 seeded{5489u};
};
