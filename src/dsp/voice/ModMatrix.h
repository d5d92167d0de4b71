#pragma once

#include "dsp/voice/ModRoute.h"
#include "dsp/voice/ModSources.h"
#include "dsp/voice/ModTargets.h"

#include <array>

// The 32-route modulation matrix. Every voice evaluates its own once per control chunk with
// its own sources; the processor evaluates a global one once per block for the FX rack and
// the macros. The matrix only sums; the consumers combine offsets with their base values.
struct ModMatrix
{
    static constexpr int kRouteCount = 32;

    bool osc1GrainActive = false; // gates grain destinations 1..9
    bool osc2GrainActive = false; // gates grain destinations 10..18
    std::array<ModRoute, kRouteCount> routes{};

    // Evaluates all routes against one set of source values. Allocates nothing, takes no lock
    // and leaves the matrix unchanged; any thread, on its own matrix.
    ModTargets apply (const ModSources& sources) const noexcept;

    // The sources apply() can read, one bit per source id (bit n for id n): two evaluations
    // whose sources agree on these give the same targets.
    uint32_t sourcesRead() const noexcept;

    // Depths at or beyond +-0.98 snap to +-1, depths closer to 0 than 0.0005 snap to 0.
    static float snapDepth (float depth) noexcept;
};
