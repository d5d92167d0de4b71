#pragma once

#include "dsp/generators/BioformantOrganismModel.h"

// The frequency-domain design of one cached Bioformant frame: the formant layout of the tract,
// the magnitude and phase of every harmonic 1 .. 900 of the 2048-sample cycle, the breath noise
// mixed into them and the energy limits of three harmonic bands. A frequency F in Hz sits at
// harmonic F x 2048 / 44100. Pure functions; any thread; nothing is allocated.
namespace ORLUNE::Generators::Bioformant
{
constexpr int kBins = 1025;       // bins 0 .. 1024 of a 2048-point real transform
constexpr int kHarmonics = 900;   // the designed harmonics, 1 .. 900

struct FormantBand
{
    float centerBin = 0.0f; // harmonic number, in [1, 900] once set
    float q = 6.0f;         // half-width in bins: max (centerBin / max (q, 1), 0.5)
    float gainDb = 0.0f;
};

struct TractResponse
{
    FormantBand formants[8];
    int formantCount = 3;
    FormantBand nasalPoles[2];
    int nasalPoleCount = 0;
    FormantBand nasalZeros[3];
    int nasalZeroCount = 0;
    float breathPlace = 0.0f;
    float mouthScale = 0.0f;
};

// The number of oral formants a cavity count gives: 3 for 2 .. 5 cavities, up to 7 for 11 and 12.
int formantCountFor (float cavityCount) noexcept;

TractResponse buildTractResponse (const Parameters& p, uint32_t organismSeed, const BioLatent& latent,
                                  const AreaFunction& area, const TopologyFeatures& topology) noexcept;

// Writes frame k's kBins magnitudes and phases (radians in [-pi, pi]): harmonics 1 .. 900 as
// designed, with the breath noise mixed in and the band limits applied; bin 0 and the bins above
// 900 are 0.
void designFrameSpectrum (const Parameters& p, uint32_t organismSeed, int k, const BioLatent& latent,
                          const AreaFunction& area, const TopologyFeatures& topology, float* magnitudes,
                          float* phases) noexcept;
} // namespace ORLUNE::Generators::Bioformant
