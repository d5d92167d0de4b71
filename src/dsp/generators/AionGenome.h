#pragma once

#include "dsp/generators/AionModel.h"

// The genome and world masks of the AION engine (any thread, allocation-free).
namespace ORLUNE::Generators::Aion
{
// The world profiles and imprints of worlds 0 .. 8.
const WorldProfile& worldProfile (int world) noexcept;
WorldImprint worldImprint (int world) noexcept;

// The genome of a world (rounded, 0 .. 8) and a Genome Variant (clamped to 0 .. 1): equal
// inputs give identical genomes.
Genome buildGenome (int world, float genomeVariant) noexcept;

// The genome seed: both hash lanes are salted, so world 0 with variant 0 still mixes.
uint32_t genomeSeed (int world, int variant) noexcept;

// How much a world attenuates a bin (0 .. 1024) in a frame (0 .. 63), 0 .. 1.
float computeWorldNegativeMask (const Setting& setting, int world, int bin, int frame) noexcept;

// Whether world 3 takes its dark, anchored special case (Low-Band Anchor > 0.85, Brightness
// < 0.45, Spectral Fertility < 0.48), and its floor variant (> 0.86, < 0.42, < 0.46).
bool worldThreeDark (const Setting& setting) noexcept;
bool worldThreeDarkFloor (const Setting& setting) noexcept;
} // namespace ORLUNE::Generators::Aion
