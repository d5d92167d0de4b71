#pragma once

#include "dsp/generators/AionModel.h"

// The AION spectral synthesis: 64 base magnitude spectra from the control and transport fields,
// then the world texture, world detail and band balance passes, then the phase laws. Runs after
// the transport field, writes workspace.magnitudes and workspace.phases, allocates nothing.
namespace ORLUNE::Generators::Aion
{
// The ceiling bin Bc (96 .. 896) and the synthesis limit L from which every bin is silent.
struct CeilingBins
{
    int ceiling;
    int limit;
};

CeilingBins ceilingBins (const Setting& setting) noexcept;

// Harmonic, inharmonic, body, grain, transport, edge and fertility terms, the world band, the
// low-band support and floor and the roll-off above the ceiling. Phases are left at 0.
void buildBaseSpectra (const Setting& setting, Workspace& workspace) noexcept;

// The world texture (which also gives the first phases), world detail and band balance passes.
void shapeSpectra (const Setting& setting, Workspace& workspace) noexcept;

// The final phases under the Phase Law, continuous from frame to frame.
void synthesisePhases (const Setting& setting, Workspace& workspace) noexcept;
} // namespace ORLUNE::Generators::Aion
