/*
 * Turns the drive, tone, mix, algorithm and bypass fields into a framed plot of output against
 * input. The timer advances the pulse phase and decides whether a repaint is due; paint then draws
 * a cached backdrop and lays the accent-coloured frame and the curve over it. The curve comes from
 * evalCurve, sampled across -1..1 and blended with the straight input line. Values outside the
 * plot are clamped in mapToScreen, so the curve cannot leave the screen area.
 */
#include "ui/fx/distortion/DistortionScope.h"
#include "ui/foundation/timing/ShowingOnScreen.h"

#include <cmath>

namespace Zuzorudiv
{
namespace
{
// The accent of each algorithm, Tape .. Wavefold; the fallback is Tape's.
constexpr juce::uint32 kAccents[] = {0xffde9744, 0xffcf4e32, 0xffec5e68, 0xfff2f2f2,
                                     0xff32c0b0, 0xff96b3ff, 0xfffa7e3d};
constexpr int kNumAlgorithms = (int)(sizeof (kAccents) / sizeof (kAccents[0]));

// Flips the axis, since screen y grows downwards: 1 lands on top, 0 in the middle and -1 on top +
// height. With top 10 and height 100, 0.5 gives 10 + 100 * (1 - 0.75) = 35.
float mapToScreen (float value, float top, float height)
{
    return top + height * (1.0f - (juce::jlimit (-1.0f, 1.0f, value) + 1.0f) * 0.5f);
}
} // namespace

DistortionScope::DistortionScope()
{
    // A path stores three floats per point, a marker and two coordinates. The dry path holds a
    // start plus 160 line points, 483 floats, so 488 lets paint refill it without growing the
    // storage.
    dryPath.preallocateSpace (3 * curvePoints + 8);
    curvePath.preallocateSpace (3 * curvePoints + 8);
    startTimer (timerIntervalMs);
}

// The case numbers must keep the order of kAccents and of the algorithm box's items. An index
// outside 0..6 takes the default, a plain tanh.
float DistortionScope::evalCurve (float x) const
{
    const float d = drive;
    const float k = 4.0f * d + 1.0f;
    switch (algorithmIndex)
    {
        case 0: return std::tanh (k * x * 0.8f);
        // The squared term makes the curve lopsided: before the gain, an input of 1 becomes 1.2
        // but -1 becomes -0.8.
        case 1: return std::tanh ((0.2f * x * x + x) * (1.2f * k));
        case 2: return x < 0.0f ? 0.35f * x : std::tanh (1.4f * k * x);
        case 3:
        {
            // More drive lowers the ceiling and raises the gain together. At drive 0.5 the ceiling
            // is 0.275 and the gain 2, so the curve goes flat from an input of 0.1375.
            const float ceiling = juce::jlimit (0.15f, 0.4f, 0.4f - 0.25f * d);
            return juce::jlimit (-ceiling, ceiling, (2.0f * d + 1.0f) * x);
        }
        case 4:
        {
            const float levels = std::pow (2.0f, 12.0f * d + 4.0f);
            // Rounds to the nearest multiple of 1 / levels. At drive 0 there are 16 levels per
            // unit, so 0.1 becomes round (1.6) / 16 = 0.125.
            return juce::jlimit (-1.0f, 1.0f, std::round (x * levels) / levels);
        }
        case 5:
        {
            const float steps = 20.0f * d + 6.0f;
            // Floor holds each step at its lower edge. At drive 0 there are 6 steps, so an input
            // of 0.3 gives floor (3.9) / 6 = 0.5, which the next line maps to 0.
            const float q = std::floor ((x + 1.0f) * 0.5f * steps) / steps;
            return std::tanh ((2.0f * q - 1.0f) * (3.0f * d + 1.0f));
        }
        case 6:
            // The curve folds back once the sine's argument passes a quarter turn. At drive 0 it
            // peaks near an input of 0.71 and has fallen to about 0.81 at 1.
            return juce::jlimit (-1.0f, 1.0f,
                                 std::sin ((3.5f * d + 1.0f) * x * juce::MathConstants<float>::pi * 0.7f));
        default: return std::tanh (k * x);
    }
}

juce::Colour DistortionScope::getAccentColour() const
{
    const bool known = algorithmIndex >= 0 && algorithmIndex < kNumAlgorithms;
    auto colour = juce::Colour (kAccents[known ? algorithmIndex : 0]);
    // Tone 0.5 leaves the colour alone; 0 darkens it by 0.15 and 1 brightens it by 0.15.
    const float shift = juce::jlimit (-0.3f, 0.3f, tone * 0.3f - 0.15f);
    if (shift > 0.0f)
        colour = colour.brighter (shift);
    else if (shift < 0.0f)
        colour = colour.darker (-shift);
    return colour.withSaturation (juce::jlimit (0.3f, 1.0f, mix * 0.5f + 0.5f));
}

void DistortionScope::timerCallback()
{
    // Leaving before needsRepaint is cleared keeps a change made while hidden pending until the
    // scope shows again.
    if (!OrluneUI::isShowingOnScreen (*this))
        return;
    phase = std::fmod (phase + 0.015f, juce::MathConstants<float>::twoPi);
    if (needsRepaint || viewMode == 1)
    {
        needsRepaint = false;
        repaint();
    }
}

void DistortionScope::drawGrid (juce::Graphics& g, juce::Rectangle<float> area, float alpha) const
{
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f)));
    // An area without height gets no vertical lines, and one without width no horizontal ones.
    // Positions are rounded to whole units so that each line fills one unit instead of blurring
    // over two.
    if (area.getY() < area.getBottom())
        for (float f : {0.25f, 0.5f, 0.75f})
            g.fillRect ((float)juce::roundToInt (area.getX() + f * area.getWidth()), area.getY(), 1.0f, area.getHeight());
    if (area.getX() < area.getRight())
        for (float f : {0.25f, 0.5f, 0.75f})
            g.fillRect (area.getX(), (float)juce::roundToInt (area.getY() + f * area.getHeight()), area.getWidth(), 1.0f);
}

void DistortionScope::drawDistortionCurve (juce::Graphics& g, juce::Rectangle<float> area, float strokeScale)
{
    const float x0 = area.getX(), y0 = area.getY(), w = area.getWidth(), h = area.getHeight();
    dryPath.clear();
    curvePath.clear();
    dryPath.startNewSubPath (x0, y0 + h);
    for (int i = 0; i < curvePoints; ++i)
    {
        // Dividing by curvePoints - 1 puts the last sample exactly on the right edge, at input 1.
        const float t = (float)i / (float)(curvePoints - 1);
        const float u = 2.0f * t - 1.0f;
        const float x = x0 + t * w;
        dryPath.lineTo (x, mapToScreen (u, y0, h));
        const float v = (1.0f - mix) * u + mix * evalCurve (u);
        if (i == 0)
            curvePath.startNewSubPath (x, mapToScreen (v, y0, h));
        else
            curvePath.lineTo (x, mapToScreen (v, y0, h));
    }

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x24));
    g.strokePath (dryPath, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (getAccentColour().withAlpha ((juce::uint8)(bypassed ? 0x66 : 0xE6)));
    // The width swings between 1 and 2 units before scaling. Phase moves in both looks, but only
    // the expanded one repaints on every tick to show it.
    const float width = (1.5f + 0.5f * std::sin (1.7f * phase)) * strokeScale;
    g.strokePath (curvePath, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void DistortionScope::paint (juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;

    const bool expanded = viewMode == 1;
    const float frameInset = expanded ? 4.0f : 2.0f;
    const float screenInset = expanded ? 12.0f : 10.0f;
    const auto frameArea = juce::Rectangle<float> (frameInset, frameInset, juce::jmax (0.0f, w - 2.0f * frameInset),
                                                   juce::jmax (0.0f, h - 2.0f * frameInset));
    const auto screen = juce::Rectangle<float> (screenInset, screenInset, juce::jmax (0.0f, w - 2.0f * screenInset),
                                                juce::jmax (0.0f, h - 2.0f * screenInset));
    juce::Path frame;
    frame.addRoundedRectangle (frameArea, expanded ? 8.0f : 6.0f);

    OrluneUI::LayerKey key;
    // Everything drawn inside the lambda depends on these three values alone. Anything that
    // follows the accent, the bypass or the phase has to stay outside it, or add its value to the
    // key.
    key.add (w).add (h).add ((std::uint32_t)viewMode);
    backdrop.draw (g, key, getLocalBounds().toFloat(), [&] (juce::Graphics& layer)
    {
        juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8)0xBF), expanded ? 8 : 6, {0, expanded ? 4 : 3})
            .drawForPath (layer, frame);
        layer.setGradientFill (juce::ColourGradient (juce::Colour (expanded ? 0xff171a24 : 0xff151821), frameInset,
                                                     frameInset, juce::Colour (expanded ? 0xff242b3c : 0xff202534),
                                                     w - frameInset, h - frameInset, false));
        layer.fillPath (frame);
        layer.setGradientFill (juce::ColourGradient (juce::Colour (expanded ? 0xff040407 : 0xff06060a), screenInset,
                                                     screenInset, juce::Colour (expanded ? 0xff10080c : 0xff0c080e),
                                                     w - screenInset, h - screenInset, false));
        layer.fillRect (screen);
        drawGrid (layer, screen, expanded ? 0.12f : 0.14f);
    });

    // The outline lies outside the screen, so it goes over the cached layers.
    g.setColour (getAccentColour().withAlpha ((juce::uint8)(expanded ? 0xD9 : 0xB2)));
    g.strokePath (frame, juce::PathStrokeType (expanded ? 1.4f : 1.1f, juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::butt));
    drawDistortionCurve (g, screen, expanded ? 1.3f : 1.0f);
    if (expanded)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8)0x0F));
        g.drawRect (screen.toNearestInt(), 1);
    }
}
} // namespace Zuzorudiv
