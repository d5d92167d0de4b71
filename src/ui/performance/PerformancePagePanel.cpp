#include "ui/performance/PerformancePagePanel.h"

#include "ui/editor/PlaceholderPanelPainting.h"
#include "ui/performance/GenomeStartupCamera.h"

PerformancePagePanel::PerformancePagePanel (MirewhelpAudioProcessor&, PresetManager&)
    : startupCameraMode (orlune::ui::getGenomeStartupCamera() == "free" ? 1 : 0)
{
}

void PerformancePagePanel::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "PerformancePagePanel");
}
