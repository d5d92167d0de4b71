#pragma once

#include "ui/foundation/lookandfeel/HexagonalToggleLookAndFeel.h"

// The dual filter page's captions switch: the hexagonal toggle, with a hover outline and a
// pressed fill in its parent's thumb colour drawn over it. Message thread.
class AdvancedFilterLabelsToggleLookAndFeel : public HexagonalToggleLookAndFeel
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
};
