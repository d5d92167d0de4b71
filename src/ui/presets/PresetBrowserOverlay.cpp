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

void PresetBrowserOverlay::show()
{
    const bool fullyShown = isVisible() && targetVisibility >= 1.0f;
    if (!fullyShown)
    {
        applyBrowserTheme();
        targetVisibility = 1.0f;
        setVisible (true);
    }
    toFront (true);
}

void PresetBrowserOverlay::hide()
{
    targetVisibility = 0.0f;
    setVisible (false);
    if (onHidden)
        onHidden();
}

bool PresetBrowserOverlay::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return false;
    hide();
    return true;
}

void PresetBrowserOverlay::paint (juce::Graphics& g)
{
    paintPlaceholderPanel (g, *this, performanceBackdrop ? "PresetBrowserOverlay (over the performance page)"
                                                         : "PresetBrowserOverlay");
}
} // namespace orlune
