#include "ui/presets/PresetBrowserOverlay.h"

#include "ui/editor/PlaceholderPanelPainting.h"

namespace orlune
{
void PresetBrowserOverlay::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "PresetBrowserOverlay");
}
} // namespace orlune
