// The performance page's edit of a rung by dragging it. Until rung edits are built, a press
// on the helix presses no rung, so it starts a camera drag.

#include "ui/performance/PerformancePagePanel.h"

bool PerformancePagePanel::beginSemanticEdit (const juce::MouseEvent&)
{
    return false;
}

void PerformancePagePanel::applySemanticEdit (const juce::MouseEvent&)
{
}
