#pragma once

#include "ui/foundation/drawing/OrluneIconography.h"

// The glyph library's cached geometry, for the library itself and its tests.
namespace OrluneIconography
{
// The glyph-space path of an archetype; values outside 0..22 give `generic`'s circle. All
// 24 paths are built together on the first call (thread-safe) and never change afterwards.
const juce::Path& getCachedPath (GlyphArchetype archetype);
} // namespace OrluneIconography
