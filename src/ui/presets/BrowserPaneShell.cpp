/*
 * Paints a placeholder pane: drawCardBackground lays a flat card, then the name goes over it on at
 * most two lines; an empty pane draws nothing.
 */
#include "ui/presets/BrowserPaneShell.h"

#include "ui/presets/BrowserPalette.h"

namespace orlune
{
void paintBrowserPaneShell (juce::Graphics& g, const juce::Component& pane, const juce::String& name)
{
    const auto bounds = pane.getLocalBounds();
    if (bounds.isEmpty())
        return;
    drawCardBackground (g, bounds.toFloat(), false);
    g.setColour (activeBrowserPalette().textMuted);
    g.setFont (browserFont (15.0f, true, 0.06f));
    g.drawFittedText (name, bounds.reduced (14, 10), juce::Justification::topLeft, 2);
}
} // namespace orlune
