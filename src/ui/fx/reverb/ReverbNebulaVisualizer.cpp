/*
 * Keeps a ring of level frames and paints them as fading curves over a cached screen. A caller
 * hands in frames through pushFrame, sets the public view and knob fields and asks for a repaint.
 * paint then lets planStrands choose which ages to show, has buildCurve turn each one into a path
 * and strokes it, newest frame first. The x positions depend on the screen and the sample rate, so
 * updateBins has to run before buildCurve reads them. One path and one table of x positions serve
 * all curves of a paint.
 */
#include "ui/fx/reverb/ReverbNebulaVisualizer.h"

#include "ui/fx/shared/ActiveMaterials.h"

#include <algorithm>
#include <cmath>

namespace Zuzorudiv
{
namespace
{
namespace nebula
{
// The ages must rise: planStrands caps them at the oldest stored frame and drops repeats by
// comparing with the previous age alone. The steps widen with age, so recent history is dense and
// old history sparse, and the last entry is the oldest slot of a full ring, numFrames - 1.
constexpr int kExpandedAges[ReverbNebulaVisualizer::maxStrands] = {0,  1,  2,  3,  5,  7,  10, 13,
                                                                   17, 22, 28, 35, 43, 51, 58, 63};
constexpr int kCompactStrands = 6;
const juce::Colour kCyanMix (0xff00dcff);
const juce::Colour kDarkFrame (0xff384272);

juce::Colour withAlphaOf (juce::Colour colour, float alpha)
{
    // Clamping before the cast keeps an alpha outside 0..1 from wrapping in eight bits; 0.2
    // becomes 51.
    return colour.withAlpha ((juce::uint8)juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f));
}

juce::PathStrokeType roundStroke (float width)
{
    return {width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded};
}
} // namespace nebula
} // namespace

ReverbNebulaVisualizer::ReverbNebulaVisualizer()
{
    // A Frame has no default values, so the slots are filled here to be defined before the first
    // push. Zero is full scale in dB, not silence, so frameCount has to keep unpushed slots off
    // the screen.
    for (auto& frame : frames)
    {
        std::fill (std::begin (frame.left), std::end (frame.left), 0.0f);
        std::fill (std::begin (frame.right), std::end (frame.right), 0.0f);
        frame.sampleRate = 44100.0;
    }
    // A path element takes a marker and two coordinates, hence three floats per point; the path is
    // cleared and refilled for each curve without growing again.
    curve.preallocateSpace (3 * numPoints + 8);
}

void ReverbNebulaVisualizer::resized()
{
    binsValid = false;
}

void ReverbNebulaVisualizer::pushFrame (const Frame& frame)
{
    // writeIndex is the slot to write next, which in a full ring is the oldest frame. frameCount
    // stops at 64 while the index keeps wrapping.
    frames[(size_t)writeIndex] = frame;
    writeIndex = (writeIndex + 1) % numFrames;
    frameCount = juce::jmin (frameCount + 1, numFrames);
}

const ReverbNebulaVisualizer::Frame& ReverbNebulaVisualizer::frameOfAge (int age) const
{
    // Adding numFrames before the subtraction keeps the index from going negative: with writeIndex
    // 5, age 0 is slot 4 and age 7 is slot 61. An age of frameCount or more reaches a slot that
    // was not pushed yet.
    return frames[(size_t)((writeIndex + numFrames - 1 - age % numFrames) % numFrames)];
}

juce::Rectangle<float> ReverbNebulaVisualizer::getScreenArea() const
{
    const float inset = expanded == 1 ? 11.0f : 10.0f;
    return {inset, inset, juce::jmax (0.0f, (float)getWidth() - 2.0f * inset),
            juce::jmax (0.0f, (float)getHeight() - 2.0f * inset)};
}

float ReverbNebulaVisualizer::pointX (int point, double sampleRate, float screenX, float screenWidth)
{
    // Point 0 is 0 Hz and the last point is half the sample rate. Frequencies below 20 Hz sit on
    // the left edge, which also avoids the logarithm of zero, and those above 20 kHz on the right.
    // At 44100 Hz the points are about 173.6 Hz apart: point 1 lands at 31 % of the width, and
    // points 116 to 127 share the right edge.
    const double f = point * (sampleRate * 0.5) / (double)(numPoints - 1);
    const double e = f < 20.0 ? 1.0 : juce::jmin (f, 20000.0) / 20.0;
    return screenX + screenWidth * (float)(std::log (e) / std::log (1000.0));
}

void ReverbNebulaVisualizer::updateBins (juce::Rectangle<float> screen, double sampleRate)
{
    // The logarithms are redone just when the screen or the rate differs. Switching the view
    // changes the inset and with it the screen, so that case is caught here even without a resize.
    if (binsValid && screen == binScreen && sampleRate == binRate)
        return;
    for (int k = 0; k < numPoints; ++k)
        binX[(size_t)k] = pointX (k, sampleRate, screen.getX(), screen.getWidth());
    binScreen = screen;
    binRate = sampleRate;
    binsValid = true;
}

int ReverbNebulaVisualizer::planStrands (std::array<Strand, maxStrands>& out) const
{
    if (frameCount <= 0)
        return 0;
    int count = 0;
    if (expanded == 1)
    {
        const float weight = (mix * 0.5f + 0.5f) * (size * 0.7f + 0.3f) * (bypassed ? 0.5f : 1.0f);
        int previous = -1, position = 0;
        for (const int listed : nebula::kExpandedAges)
        {
            // With 10 frames stored the listed ages become 0, 1, 2, 3, 5, 7, 9, 9 and so on, and
            // the repeats are skipped, leaving seven strands.
            const int age = juce::jmin (listed, frameCount - 1);
            if (age == previous)
                continue;
            previous = age;
            const int j = position++;
            // A single frame would divide by zero, so it counts as newest. The floor of 0.06 keeps
            // the oldest strand faintly visible: at size and mix 0.5 the weight is 0.4875 and its
            // strength about 0.029. With both knobs at 0 it falls to 0.009 and is dropped.
            const float t = frameCount == 1 ? 1.0f : 1.0f - (float)age / (float)(frameCount - 1);
            const float s = weight * juce::jmax (t, 0.06f);
            if (s <= 0.01f)
                continue;
            // The first four distinct ages get a glow of 30 % of their strength, scaled by 1,
            // 0.75, 0.5 and 0.25.
            out[(size_t)count++] = {age, t, s, j <= 3 ? s * 0.3f * (1.0f - 0.25f * (float)j) : 0.0f};
        }
        return count;
    }

    const int n = juce::jmin (frameCount, nebula::kCompactStrands);
    for (int j = 0; j < n; ++j)
    {
        // The compact view has no floor, so the oldest of several frames gets strength 0 and is
        // left out. Six frames at mix 0.5 give the strengths 0.7, 0.56, 0.42, 0.28 and 0.14.
        const float t = n == 1 ? 1.0f : 1.0f - (float)j / (float)(n - 1);
        const float s = t * (mix * 0.6f + 0.4f) * (bypassed ? 0.4f : 1.0f);
        if (s > 0.02f)
            out[(size_t)count++] = {j, t, s, 0.0f};
    }
    return count;
}

void ReverbNebulaVisualizer::buildCurve (juce::Path& path, const float* levels, int step,
                                         juce::Rectangle<float> screen) const
{
    path.clear();
    for (int k = 0; k < numPoints; k += step)
    {
        const float v = juce::jlimit (-60.0f, 0.0f, levels[k]);
        const float y = screen.getY() + screen.getHeight() * -v / 60.0f;
        if (k == 0)
            path.startNewSubPath (binX[(size_t)k], y);
        else
            path.lineTo (binX[(size_t)k], y);
    }
}

void ReverbNebulaVisualizer::paint (juce::Graphics& g)
{
    const float w = (float)getWidth(), h = (float)getHeight();
    if (w <= 0.0f || h <= 0.0f)
        return;

    const auto& materials = activeMaterialsFor (*this);
    const auto& display = materials.display;
    const bool light = materials.shell.tone == 1;
    const bool wide = expanded == 1;
    const auto screen = getScreenArea();

    // The key must hold whatever the cached drawing depends on, or a stale backdrop stays up. The
    // dark look uses fixed colours, so size, view and tone are enough for it; a theme colour newly
    // used in the light branch has to be added here too.
    OrluneUI::LayerKey key;
    key.add (w).add (h).add ((std::uint32_t)(wide ? 1 : 0)).add ((std::uint32_t)(light ? 1 : 0));
    if (light)
        key.add (materials.shell.shadow).add (display.bezel).add (display.screenDeep).add (display.screenRim)
            .add (display.screenTintTop).add (display.screenTintBottom);
    backdrop.draw (g, key, getLocalBounds().toFloat(), [&] (juce::Graphics& layer)
    {
        const float inset = wide ? 3.0f : 2.0f;
        const juce::Rectangle<float> bezelArea (inset, inset, juce::jmax (0.0f, w - 2.0f * inset),
                                                juce::jmax (0.0f, h - 2.0f * inset));
        juce::Path bezel;
        bezel.addRoundedRectangle (bezelArea, wide ? 7.0f : 6.0f);
        const juce::PathStrokeType stroke (wide ? 1.3f : 1.1f, juce::PathStrokeType::mitered,
                                           juce::PathStrokeType::butt);
        if (light)
        {
            juce::DropShadow (materials.shell.shadow.withAlpha ((juce::uint8)(wide ? 0x38 : 0x33)), wide ? 6 : 5,
                              {0, wide ? 3 : 2})
                .drawForPath (layer, bezel);
            layer.setGradientFill (juce::ColourGradient (display.bezel, bezelArea.getTopLeft(), display.screenDeep,
                                                         bezelArea.getBottomRight(), false));
            layer.fillPath (bezel);
            layer.setColour (display.screenRim.withAlpha ((juce::uint8)(wide ? 0xBD : 0xAD)));
            layer.strokePath (bezel, stroke);
            layer.setGradientFill (juce::ColourGradient (display.screenTintTop, screen.getTopLeft(),
                                                         display.screenTintBottom, screen.getBottomRight(), false));
        }
        else
        {
            juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8)(wide ? 0xCC : 0xBF)), wide ? 8 : 6,
                              {0, wide ? 4 : 3})
                .drawForPath (layer, bezel);
            layer.setGradientFill (juce::ColourGradient (juce::Colour (wide ? 0xff131721 : 0xff151821),
                                                         bezelArea.getTopLeft(),
                                                         juce::Colour (wide ? 0xff222837 : 0xff202534),
                                                         bezelArea.getBottomRight(), false));
            layer.fillPath (bezel);
            layer.setColour (wide ? nebula::kDarkFrame.interpolatedWith (nebula::kCyanMix, 0.35f)
                                        .withAlpha ((juce::uint8)0x8C)
                                  : nebula::kDarkFrame.withAlpha ((juce::uint8)0x99));
            layer.strokePath (bezel, stroke);
            layer.setGradientFill (juce::ColourGradient (juce::Colour (0xff040507), screen.getTopLeft(),
                                                         juce::Colour (0xff0a0b0e), screen.getBottomRight(), false));
        }
        // Both branches end by setting the screen gradient, which this fill uses.
        layer.fillRect (screen);
    });

    if (frameCount > 0)
    {
        const auto& newest = frameOfAge (0);
        updateBins (screen, newest.sampleRate);

        // Mix moves the strand colour from 30 % to 75 % of the way to the trace colour in the
        // light look, and from 30 % to all the way to cyan in the dark one.
        const auto base = light ? materials.oscillatorVisuals.accent.interpolatedWith (display.trace,
                                                                                       mix * 0.45f + 0.3f)
                                : juce::Colour (juce::Colours::darkorange)
                                      .interpolatedWith (nebula::kCyanMix, mix * 0.7f + 0.3f);
        std::array<Strand, maxStrands> strands;
        const int count = planStrands (strands);
        for (int i = 0; i < count; ++i)
        {
            const auto& strand = strands[(size_t)i];
            buildCurve (curve, frameOfAge (strand.age).right, wide ? 1 : 2, screen);
            if (!wide)
            {
                g.setColour (nebula::withAlphaOf (base, strand.strength));
                g.strokePath (curve, nebula::roundStroke (1.4f));
                continue;
            }
            // Newer strands are shifted further in hue; subtracting the floor wraps the result
            // into 0..1, so 1.02 becomes 0.02.
            const float hue = base.getHue() + strand.t * 0.04f;
            const auto colour = base.withHue (hue - std::floor (hue));
            g.setColour (nebula::withAlphaOf (colour, strand.strength).withMultipliedAlpha (0.8f));
            g.strokePath (curve, nebula::roundStroke (1.2f));
            if (strand.glowAlpha > 0.0f)
            {
                g.setColour (nebula::withAlphaOf (colour, strand.glowAlpha));
                g.strokePath (curve, nebula::roundStroke (4.0f));
            }
        }

        // Reuses the path, so it comes after the last strand has been stroked; being drawn last
        // also keeps the dry curve on top.
        buildCurve (curve, newest.left, wide ? 1 : 2, screen);
        const auto lineColour = light ? display.secondTrace
                                      : (wide ? juce::Colours::cyan : juce::Colours::white);
        g.setColour (lineColour.withAlpha ((juce::uint8)(bypassed ? (wide ? 0x66 : 0x59) : 0xE6)));
        g.strokePath (curve, nebula::roundStroke (wide ? 1.6f : 1.3f));
    }

    g.setColour (light ? display.glassEdge.withAlpha ((juce::uint8)0x80)
                       : juce::Colours::white.withAlpha ((juce::uint8)0x14));
    g.drawRect (juce::Rectangle<int> ((int)screen.getX(), (int)screen.getY(), juce::roundToInt (screen.getWidth()),
                                      juce::roundToInt (screen.getHeight())),
                1);
}
} // namespace Zuzorudiv
