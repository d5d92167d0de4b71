#include "ui/panels/visualizers/atlas/WavetableAtlasPathDrawing.h"

namespace orlune::ui::WavetableAtlasPathDrawing
{
void stroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width)
{
    if (colour.getAlpha() == 0 || path.isEmpty() || !(width > 0.0f))
        return;
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (width));
}

void fillBody (juce::Graphics& g, const juce::Path& body, juce::Colour lift, const juce::ColourGradient& gradient)
{
    bool gradientShows = false;
    for (int i = 0; i < gradient.getNumColours() && !gradientShows; ++i)
        gradientShows = gradient.getColour (i).getAlpha() != 0;
    if ((lift.getAlpha() == 0 && !gradientShows) || body.isEmpty())
        return;
    if (lift.getAlpha() != 0)
    {
        g.setColour (lift);
        g.fillPath (body);
    }
    if (!gradientShows)
        return;
    g.setGradientFill (gradient);
    g.fillPath (body);
}
} // namespace orlune::ui::WavetableAtlasPathDrawing
