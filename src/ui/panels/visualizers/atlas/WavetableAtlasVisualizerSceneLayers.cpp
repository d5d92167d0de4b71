#include "ui/panels/visualizers/atlas/WavetableAtlasVisualizer.h"

// Layers of the picture that come with the frame stack (the slices, then the scan plane, the
// active frame, echo, live trace and unison ghosts) and with the analyzer aids (ribbon, pane,
// micro spectrum and caption). Paint calls them in place, under their clips.
namespace orlune::ui
{
void WavetableAtlasVisualizer::drawFrameStack (juce::Graphics&) {}

void WavetableAtlasVisualizer::drawLiveLayers (juce::Graphics&) {}

void WavetableAtlasVisualizer::drawAnalyzerOverlays (juce::Graphics&, const WavetableAtlasViewport&) {}
} // namespace orlune::ui
