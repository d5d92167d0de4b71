#pragma once

#include <vector>

// Clean-up shared by the table builders that generate frames procedurally.
namespace GeneratorHelpers
{
// Cleans one generated frame in place (any thread): non-finite samples become 0, the
// frame is rotated to start at its first upward zero crossing, the first and last 8
// samples are blended across the seam, DC is removed and the peak is set to -0.1 dBFS.
void postProcessFrame (std::vector<float>& frame);
} // namespace GeneratorHelpers
