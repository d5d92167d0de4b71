#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Toggle buttons drawn as hexagons with a line icon chosen by the button's text: "VA" a saw
// edge, "WT" one sine period, "FORGE" a V; any other text draws the hexagon alone. On, the
// hexagon is filled in the accent (see hexagonAccent) and the icon is white; off, it is
// outlined in grey with a light grey icon. Hover and press change nothing, and the text
// itself is never drawn. The engine toggles of the oscillator panel and the synth page use
// it. Holds no theme: it follows the look of the button's parent. The look is copied from an
// image of it while its size, text, state and accent stay: some of these buttons lie in the
// corners of the oscillator pictures' boxes, which repaint many times a second. Message thread.
class HexagonalToggleLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;

private:
    OrluneUI::LayerImageCache looks{16};
};
