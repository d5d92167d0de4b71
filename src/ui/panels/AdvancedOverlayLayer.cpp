#include "ui/panels/AdvancedOverlayLayer.h"

AdvancedOverlayLayer::AdvancedOverlayLayer()
{
    setOpaque (false);
    startTimerHz (frameRateHz);
}

AdvancedOverlayLayer::~AdvancedOverlayLayer()
{
    stopTimer();
}

void AdvancedOverlayLayer::timerCallback()
{
    if (isVisible() && activity > 0.001f)
        repaint();
}
