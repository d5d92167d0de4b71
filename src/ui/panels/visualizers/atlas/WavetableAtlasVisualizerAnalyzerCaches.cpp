#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

// The active-frame pane, frame ribbon, density field and micro spectrum images come with the
// slice materials and analyzer aids; until then they stay unbuilt.
namespace orlune::ui
{
void WavetableAtlasVisualizer::rebuildActiveFramePaneCacheIfNeeded() {}

void WavetableAtlasVisualizer::rebuildFrameRibbonCacheIfNeeded() {}

void WavetableAtlasVisualizer::rebuildDensityFieldCacheIfNeeded() {}

void WavetableAtlasVisualizer::rebuildMicroSpectrumCacheIfNeeded() {}
} // namespace orlune::ui
