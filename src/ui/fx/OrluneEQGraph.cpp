#include "ui/fx/OrluneEQGraph.h"

namespace Zuzorudiv
{
OrluneEQGraph::OrluneEQGraph (juce::AudioProcessorValueTreeState& tree, int graphLane,
                              std::function<void (int)> bandSelected)
    : onBandSelected (std::move (bandSelected))
    , parameters (tree)
    , lane (graphLane)
{
    setOpaque (false);
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
}

void OrluneEQGraph::paint (juce::Graphics& g)
{
    g.setColour (material.graphBackground);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), compact ? 3.0f : 5.0f);
}

void OrluneEQGraph::resized()
{
    curvesDirty = true;
}
} // namespace Zuzorudiv
