/*
 * Shows the owner's picture through the pane by shifting the origin back to the owner's top left
 * corner.
 */
#include "ui/foundation/pixels/OpaquePane.h"

namespace OrluneUI
{
OpaquePane::OpaquePane (std::function<void (juce::Graphics&)> painter)
    : paintOwner (std::move (painter))
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);
}

void OpaquePane::paint (juce::Graphics& g)
{
    g.setOrigin (-getPosition());
    paintOwner (g);
}
} // namespace OrluneUI
