#include "ui/panels/visualizers/atlas/WavetableAtlasPathDrawing.h"

#include "ui/foundation/pixels/RendererPixels.h"

namespace orlune::ui::WavetableAtlasPathDrawing
{
void stroke (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float width)
{
    if (colour.getAlpha() == 0 || path.isEmpty() || !(width > 0.0f))
        return;
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (width));
}

namespace
{
// `top` laid over `under`, worked out in floating point (the framework's overlay truncates).
juce::Colour laidOver (juce::Colour under, juce::Colour top)
{
    const float ta = top.getFloatAlpha(), ua = under.getFloatAlpha() * (1.0f - ta);
    const float a = ta + ua;
    if (!(a > 0.0f))
        return juce::Colours::transparentBlack;
    const auto channel = [&] (float t, float u) { return (juce::uint8)juce::roundToInt ((t * ta + u * ua) / a); };
    return juce::Colour (channel ((float)top.getRed(), (float)under.getRed()),
                         channel ((float)top.getGreen(), (float)under.getGreen()),
                         channel ((float)top.getBlue(), (float)under.getBlue()), a);
}
} // namespace

void fillBody (juce::Graphics& g, const juce::Path& body, juce::Colour lift, const juce::ColourGradient& gradient)
{
    bool gradientShows = false;
    for (int i = 0; i < gradient.getNumColours() && !gradientShows; ++i)
        gradientShows = gradient.getColour (i).getAlpha() != 0;
    if ((lift.getAlpha() == 0 && !gradientShows) || body.isEmpty())
        return;
    if (!gradientShows)
    {
        g.setColour (lift);
        g.fillPath (body);
        return;
    }
    // The gradient over the lift in one fill: the renderer blends a gradient's stops linearly
    // in premultiplied colour, and laying a colour over the lift is linear in it too, so each
    // stop laid over the lift gives the same colours as the two fills (but at the body's
    // anti-aliased edge, where the lift no longer shows under the gradient's own coverage).
    auto over = gradient;
    if (lift.getAlpha() != 0)
        for (int i = 0; i < over.getNumColours(); ++i)
            over.setColour (i, laidOver (lift, gradient.getColour (i)));
    g.setGradientFill (over);
    g.fillPath (body);
}

void strokePasses (juce::Graphics& g, const juce::Path& path, const float* xy, int count, int stride,
                   const StrokePass* passes, int passCount, Zuzorudiv::SoftPolylineStroke* stroker)
{
    Zuzorudiv::SoftPolylineStroke::Pass shown[Zuzorudiv::SoftPolylineStroke::maxPasses];
    int n = 0;
    for (int i = 0; i < passCount && n < Zuzorudiv::SoftPolylineStroke::maxPasses; ++i)
        if (passes[i].colour.getAlpha() != 0 && passes[i].width > 0.0f)
            shown[n++] = {0.5f * passes[i].width, passes[i].colour};
    if (n == 0 || path.isEmpty())
        return;

    auto target = stroker != nullptr && count >= 2 ? pixelTargetOf (g) : std::nullopt;
    if (target && target->image.getFormat() == juce::Image::ARGB)
    {
        stroker->setPasses (shown, n);
        stroker->setFlatEnds (true);
        const auto offset = target->origin.toFloat();
        for (const auto& area : *target->clip)
            stroker->draw (target->image, area, xy, count, stride, 1.0f, offset);
        return;
    }
    for (int i = 0; i < n; ++i)
        stroke (g, path, shown[i].colour, 2.0f * shown[i].halfWidth);
}
} // namespace orlune::ui::WavetableAtlasPathDrawing
