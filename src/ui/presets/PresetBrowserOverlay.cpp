#include "ui/presets/PresetBrowserOverlay.h"

#include "ui/editor/PlaceholderCallLog.h"
#include "ui/editor/PlaceholderPanelPainting.h"

namespace orlune
{
void PresetBrowserOverlay::applyBrowserTheme()
{
    ui::PlaceholderCallLog::record ("presetBrowserOverlay.applyBrowserTheme");
    repaint();
}

void PresetBrowserOverlay::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, "PresetBrowserOverlay");
}
} // namespace orlune
