#pragma once

#include "dsp/generators/AionModel.h"

// The AION stages from parameters to band distributions: the five control fields (built raw,
// then diffused), the world imprint on them, the eight keyframe envelopes and the transport
// field that moves spectral mass across the 64 frames. Each writes the workspace of the calling
// rebuild; none allocates.
namespace ORLUNE::Generators::Aion
{
// Raw fields into workspace.rawFields, diffused into workspace.fields.
void buildControlFields (const Setting& setting, Workspace& workspace) noexcept;

// One diffusion pass: every cell moves 0.72 k + 0.25 of the way to its weighted neighbourhood
// mean, k the Z Coherence clamped to 0 .. 1. Reads only from raw.
void diffuseField (const Workspace::FieldGrid& raw, Workspace::FieldGrid& diffused, float zCoherence) noexcept;

void applyWorldImprint (const Setting& setting, Workspace& workspace) noexcept;
void buildKeyframeEnvelopes (const Setting& setting, Workspace& workspace) noexcept;
void buildTransportField (const Setting& setting, Workspace& workspace) noexcept;
} // namespace ORLUNE::Generators::Aion
