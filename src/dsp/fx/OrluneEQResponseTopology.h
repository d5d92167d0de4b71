#pragma once

#include "dsp/fx/OrluneEQResponseSnapshot.h"

#include <complex>

namespace ORLUNE::DSP
{
// The complex response H(f) of a snapshot's filters: the product of the active stages (at
// most four per band) of every band's current topology (bank A), or of its previous one
// (bank B) when `previousTopology` is set. The band's own on flag is not read, only its
// section's. A frequency that is negative or not finite gives 1; a stage with coefficients
// that are not finite, or a snapshot whose rate is not a positive finite number, counts as
// 1; a stage whose denominator vanishes or whose response is not finite as 0. Any thread.
std::complex<double> orluneEQResponseTopologyTransfer (const OrluneEQResponseSnapshot& snapshot, double frequencyHz,
                                                       bool previousTopology) noexcept;

// The response of one band's section alone: its first (at most four) stages, each neutralised
// as above; 1 when the section is off or has no stages. Any thread.
std::complex<double> orluneEQSectionTransfer (const OrluneEQResponseSnapshot::Section& section, double frequencyHz,
                                              double sampleRate) noexcept;

// The level the panel draws for a snapshot at f, in dB (-160 at most quiet): the current
// response, cross-faded with the previous one by the transition's progress while the
// snapshot is transitioning, times the output gain.
double orluneEQDisplayedLevelDb (const OrluneEQResponseSnapshot& snapshot, double frequencyHz) noexcept;
} // namespace ORLUNE::DSP
