#pragma once

#include "ui/foundation/pixels/LayerImageCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Ordinary buttons with a hexagonal background: the hexagon filled in the accent (see
// hexagonAccent; darker while held down, brighter under the mouse), a dark arch icon across
// it and a thick outline in the plain accent. The button's text is drawn over it as usual.
// The oscillator panel uses it. Holds no theme: it follows the look of the button's parent.
// The background is copied from an image of it while its size, accent and state stay: the
// buttons lie in the corners of the oscillator pictures' boxes, which repaint many times a
// second. Message thread.
class IconicHexLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // The colour argument is not used.
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour, bool highlighted,
                               bool down) override;

    static constexpr juce::uint32 archColour = 0xFF0D2C54;

private:
    OrluneUI::LayerImageCache backgrounds{16};
};
