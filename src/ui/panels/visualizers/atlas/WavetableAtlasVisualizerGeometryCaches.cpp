#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

// The resampled preview, the projected slices and the shell mesh come with the camera and the
// frame stack. Until then the caches stay empty and their dirty flags set, so the atlas shows
// its backdrop and, without a preview, the empty state.
namespace orlune::ui
{
void WavetableAtlasVisualizer::rebuildResampledPreviewIfNeeded() {}

void WavetableAtlasVisualizer::rebuildProjectedPathsIfNeeded() {}

void WavetableAtlasVisualizer::rebuildShellMeshIfNeeded() {}
} // namespace orlune::ui
